Formula: Ce Mn Sb O  magnetic phase
4.5<T<240K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevB.93.094413

MAG PARM:
atom moment (\mB)
Mn1 3.73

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

MAGN SPACE GROUP: P 4'/n' m' m
SEARCH FACTS:
entry: 0.665
magnetic group: P 4'/n' m' m
BNS: 129.416
parent: 129 P 4/n m m
k: 0 0 0
experiment: NPD
formula: Ce Mn Sb O
transition: 240
T: 15
moment: Mn1 0 0 3.73
doi: 10.1103/PhysRevB.93.094413
