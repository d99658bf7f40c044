Formula: Eu Mn Sb2  magnetic phase
346<T<350K antiferro coll
moment size arbitrary
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevB.100.174406

MAG PARM:
atom moment (\mB)
Mn1 1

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
entry: 0.421
magnetic group: P n' m' a'
BNS: 62.449
parent: 62 P n m a
k: 0 0 0
experiment: NPD
formula: Eu Mn Sb2
transition: 350
moment: Mn1 1 0 0
doi: 10.1103/PhysRevB.100.174406
