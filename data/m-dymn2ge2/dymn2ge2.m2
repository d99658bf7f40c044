Formula: Dy Mn2 Ge2  magnetic phase
33<T<431K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevB.43.728

MAG PARM:
atom moment (\mB)
Mn1 2.2

MAGN STR DESCR:
Mn1
positions

   0
r1= 0.5
   0.25

   0.5
r2= 0
   0.25

   0
r3= 0.5
   0.75

   0.5
r4= 0
   0.75

moments (symbol, \q, \f)

   M
m1= 0
   0

   M
m2= 0
   0

   M
m3= 3.14159
   0

   M
m4= 3.14159
   0

MAGN SPACE GROUP: PI 4/n n c
SEARCH FACTS:
entry: 1.693
magnetic group: PI 4/n n c
BNS: 126.386
parent: 139 I 4/m m m
k: 1 1 1
experiment: NSD
formula: Dy Mn2 Ge2
transition: 431
T: 50
moment: Mn1 0 0 2.2
doi: 10.1103/PhysRevB.43.728
