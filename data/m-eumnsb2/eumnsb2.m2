Formula: Eu Mn Sb2  magnetic phase
21<T<346K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevB.101.224422

MAG PARM:
atom moment (\mB)
Mn1 4

MAGN STR DESCR:
Mn1
positions

   0.2497
r1= 0.25
   0.27005

   0.7497
r2= 0.25
   0.22995

   0.7503
r3= 0.75
   0.72995

   0.2503
r4= 0.75
   0.77005

moments (symbol, \q, \f)

   M
m1= 1.5708
   0

   M
m2= 1.5708
   0

   M
m3= 1.5708
   3.14159

   M
m4= 1.5708
   3.14159

MAGN SPACE GROUP: P n' m' a'
SEARCH FACTS:
entry: 0.423
magnetic group: P n' m' a'
BNS: 62.449
parent: 62 P n m a
k: 0 0 0
experiment: NSD
formula: Eu Mn Sb2
transition: 346
T: 150
moment: Mn1 4 0 0
doi: 10.1103/PhysRevB.101.224422
