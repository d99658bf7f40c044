Formula: Mn6 Ni16 Si7  magnetic phase
50<T<198K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1021/acs.inorgchem.8b01964

MAG PARM:
atom moment (\mB)
Mn1 4.45
Mn2 4.45

MAGN STR DESCR:
Mn1
positions

   0.6969
r1= 0
   0

   0.3031
r2= 0
   0

   0.6969
r3= 0.5
   0.5

   0.3031
r4= 0.5
   0.5

   0.1969
r5= 0.5
   0

   0.8031
r6= 0.5
   0

   0.1969
r7= 0
   0.5

   0.8031
r8= 0
   0.5

moments (symbol, \q, \f)

   M
m1= 1.5708
   4.71239

   M
m2= 1.5708
   4.71239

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
   1.5708

   M
m8= 1.5708
   1.5708

Mn2
positions

   0
r1= 0.6969
   0

   0
r2= 0.8031
   0.5

   0
r3= 0.3031
   0

   0
r4= 0.1969
   0.5

   0.5
r5= 0.1969
   0

   0.5
r6= 0.3031
   0.5

   0.5
r7= 0.8031
   0

   0.5
r8= 0.6969
   0.5

moments (symbol, \q, \f)

   M
m1= 1.5708
   1.5708

   M
m2= 1.5708
   4.71239

   M
m3= 1.5708
   1.5708

   M
m4= 1.5708
   4.71239

   M
m5= 1.5708
   1.5708

   M
m6= 1.5708
   4.71239

   M
m7= 1.5708
   1.5708

   M
m8= 1.5708
   4.71239

MAGN SPACE GROUP: CA m c a
SEARCH FACTS:
entry: 1.454
magnetic group: CA m c a
BNS: 64.480
parent: 225 F m -3 m
k: 0 0 1
experiment: NPD
formula: Mn6 Ni16 Si7
transition: 198
T: 100
moment: Mn1 0 -4.45 0
moment: Mn2 0 4.45 0
doi: 10.1021/acs.inorgchem.8b01964
