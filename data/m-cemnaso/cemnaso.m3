Formula: Ce Mn As O  magnetic phase
35<T<347K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevB.91.064418

MAG PARM:
atom moment (\mB)
Mn1 2.78

MAGN STR DESCR:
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
m1= 0
   0

   M
m2= 3.14159
   0

MAGN SPACE GROUP: P4'/n'm'm
SEARCH FACTS:
entry: 0.186
magnetic group: P4'/n'm'm
BNS: 129.416
parent: 129 P 4/n m m
k: 0 0 0
experiment: NPD
formula: Ce Mn As O
transition: 347
T: 45
moment: Mn1 0 0 2.78
doi: 10.1103/PhysRevB.91.064418
