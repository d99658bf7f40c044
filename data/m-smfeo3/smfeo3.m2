Formula: Sm Fe O3  magnetic phase
480<T<670K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevLett.113.217203

MAG PARM:
atom moment (\mB)
Fe1 2.8

MAGN STR DESCR:
Fe1
positions

   0
r1= 0.5
   0

   0
r2= 0.5
   0.5

   0.5
r3= 0
   0.5

   0.5
r4= 0
   0

moments (symbol, \q, \f)

   M
m1= 1.5708
   0

   M
m2= 1.5708
   3.14159

   M
m3= 1.5708
   0

   M
m4= 1.5708
   3.14159

MAGN SPACE GROUP: P n' m a'
SEARCH FACTS:
entry: 0.380
magnetic group: P n' m a'
BNS: 62.448
parent: 62 P n m a
k: 0 0 0
experiment: NSD
formula: Sm Fe O3
transition: 670
T: 500
moment: Fe1 2.8 0 0
doi: 10.1103/PhysRevLett.113.217203
