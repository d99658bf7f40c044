Formula: Nd Mn O3  magnetic phase
13<T<73K ferri noncoll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevB.96.014427

MAG PARM:
atom moment (\mB)
Mn1 2.6476

MAGN STR DESCR:
Mn1
positions

   0
r1= 0
   0.5

   0
r2= 0.5
   0.5

   0.5
r3= 0.5
   0

   0.5
r4= 0
   0

moments (symbol, \q, \f)

   M
m1= 1.5708
   0.4704

   M
m2= 1.5708
   2.67119

   M
m3= 1.5708
   2.67119

   M
m4= 1.5708
   0.4704

MAGN SPACE GROUP: P n' m a'
SEARCH FACTS:
entry: 0.370
magnetic group: P n' m a'
BNS: 62.448
parent: 62 P n m a
k: 0 0 0
experiment: NPD
formula: Nd Mn O3
transition: 73
T: 20
moment: Mn1 2.36 1.2 0
doi: 10.1103/PhysRevB.96.014427
