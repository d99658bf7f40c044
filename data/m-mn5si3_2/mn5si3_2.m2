Formula: Mn5 Si3  magnetic phase
66<T<99K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1088/0953-8984/7/39/004

MAG PARM:
atom moment (\mB)
Mn3 1.48

MAGN STR DESCR:
Mn3
positions

   0.8826
r1= 0.882
   0.25

   0.6174
r2= 0.382
   0.75

   0.8826
r3= 0.118
   0.25

   0.6174
r4= 0.618
   0.75

   0.1174
r5= 0.118
   0.75

   0.3826
r6= 0.618
   0.25

   0.1174
r7= 0.882
   0.75

   0.3826
r8= 0.382
   0.25

moments (symbol, \q, \f)

   M
m1= 1.5708
   1.5708

   M
m2= 1.5708
   1.5708

   M
m3= 1.5708
   4.71239

   M
m4= 1.5708
   4.71239

   M
m5= 1.5708
   1.5708

   M
m6= 1.5708
   1.5708

   M
m7= 1.5708
   4.71239

   M
m8= 1.5708
   4.71239

MAGN SPACE GROUP: PC b c n
SEARCH FACTS:
entry: 1.305
magnetic group: PC b c n
BNS: 60.431
parent: 193 P 63/m c m
k: 0 1/2 0
experiment: NSD NPD
formula: Mn5 Si3
transition: 99
T: 70
moment: Mn3 0 1.48 0
doi: 10.1088/0953-8984/7/39/004
