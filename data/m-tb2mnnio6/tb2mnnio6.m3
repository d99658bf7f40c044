Formula: Tb2 Mn Ni O6  magnetic phase
15<T<70K ferro coll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevB.99.184444

MAG PARM:
atom moment (\mB)
Ni1 1.7442
Mn1 2.6127

MAGN STR DESCR:
Ni1
positions

   0.5
r1= 0
   0.5

   0
r2= 0.5
   0

moments (symbol, \q, \f)

   M
m1= 0.79615
   0

   M
m2= 0.79615
   0

Mn1
positions

   0.5
r1= 0
   0

   0
r2= 0.5
   0.5

moments (symbol, \q, \f)

   M
m1= 0.79481
   0

   M
m2= 0.79481
   0

MAGN SPACE GROUP: P 21'/c'
SEARCH FACTS:
entry: 0.270
magnetic group: P 21'/c'
BNS: 14.79
parent: 14 P 21/c
k: 0 0 0
experiment: NPD
formula: Tb2 Mn Ni O6
transition: 70
T: 15
moment: Ni1 1.25 0 1.22
moment: Mn1 1.87 0 1.83
doi: 10.1103/PhysRevB.99.184444
