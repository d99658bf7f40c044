Formula: Ce Mn As O  magnetic phase
7<T<35K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevB.91.064418

MAG PARM:
atom moment (\mB)
Ce1 0.7
Mn1 3.3

MAGN STR DESCR:
Ce1
positions

   0.25
r1= 0.25
   0.1287

   0.75
r2= 0.75
   0.8713

moments (symbol, \q, \f)

   M
m1= 1.5708
   0

   M
m2= 1.5708
   3.14159

Mn1
positions

   0.75
r1= 0.25
   0.5

   0.25
r2= 0.75
   0.5

moments (symbol, \q, \f)

   M
m1= 1.5708
   3.14159

   M
m2= 1.5708
   0

MAGN SPACE GROUP: Pm'mn
SEARCH FACTS:
entry: 0.187
magnetic group: Pm'mn
BNS: 59.407
parent: 129 P 4/n m m
k: 0 0 0
experiment: NPD
formula: Ce Mn As O
transition: 35
T: 10
moment: Ce1 0.7 0 0
moment: Mn1 -3.3 0 0
doi: 10.1103/PhysRevB.91.064418
