Formula: Dy2 Fe2 Si2 C  magnetic phase
6<T<26K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1088/1361-648X/aa52f9

MAG PARM:
atom moment (\mB)
Dy1 6.6

MAGN STR DESCR:
Dy1
positions

   0.5612
r1= 0
   0.1465

   0.4388
r2= 0
   0.3535

   0.0612
r3= 0.5
   0.1465

   0.9388
r4= 0.5
   0.3535

   0.5612
r5= 0
   0.6465

   0.4388
r6= 0
   0.8535

   0.0612
r7= 0.5
   0.6465

   0.9388
r8= 0.5
   0.8535

moments (symbol, \q, \f)

   M
m1= 1.5708
   1.5708

   M
m2= 1.5708
   1.5708

   M
m3= 1.5708
   1.5708

   M
m4= 1.5708
   1.5708

   M
m5= 1.5708
   4.71239

   M
m6= 1.5708
   4.71239

   M
m7= 1.5708
   4.71239

   M
m8= 1.5708
   4.71239

MAGN SPACE GROUP: Cc 2/m
SEARCH FACTS:
entry: 1.205
magnetic group: Cc 2/m
BNS: 12.63
parent: 12 C 2/m
k: 0 0 1/2
experiment: NPD
formula: Dy2 Fe2 Si2 C
transition: 26
T: 16
moment: Dy1 0 6.6 0
doi: 10.1088/1361-648X/aa52f9
