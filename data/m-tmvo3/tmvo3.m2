Formula: Tm1 V1 O3  magnetic phase
20<T<105K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevB.93.054423

MAG PARM:
atom moment (\mB)
V1 1.25

MAGN STR DESCR:
V1
positions

   0
r1= 0
   0

   0.5
r2= 0
   0.5

   0.5
r3= 0.5
   0.5

   0
r4= 0.5
   0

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

MAGN SPACE GROUP: P n' m' a
SEARCH FACTS:
entry: 0.979
magnetic group: P n' m' a
BNS: 62.446
parent: 62 P n m a
k: 0 0 0
experiment: NPD
formula: Tm1 V1 O3
transition: 105
T: 85
moment: V1 0 1.25 0
doi: 10.1103/PhysRevB.93.054423
