Formula: Np Rh Ga5  magnetic phase
33<T<36K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevB.74.144412

MAG PARM:
atom moment (\mB)
Np1 0.32

MAGN STR DESCR:
Np1
positions

   0
r1= 0
   0

   0
r2= 0
   0.5

moments (symbol, \q, \f)

   M
m1= 0
   0

   M
m2= 3.14159
   0

MAGN SPACE GROUP: Pc 4/m c c
SEARCH FACTS:
entry: 1.261
magnetic group: Pc 4/m c c
BNS: 124.360
parent: 123 P 4/m m m
k: 0 0 1/2
experiment: NSD
formula: Np Rh Ga5
transition: 36
T: 34
moment: Np1 0 0 0.32
doi: 10.1103/PhysRevB.74.144412
