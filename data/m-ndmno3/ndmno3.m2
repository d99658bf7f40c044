Formula: Nd Mn O3  magnetic phase
15<T<78K ferri noncoll
\q, \f: x along a, y in the ab plane

doi:10.1088/0953-8984/12/7/319

MAG PARM:
atom moment (\mB)
Mn1 3.0011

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
   5.91505

   M
m2= 1.5708
   3.50972

   M
m3= 1.5708
   3.50972

   M
m4= 1.5708
   5.91505

MAGN SPACE GROUP: P n' m a'
SEARCH FACTS:
entry: 0.288
magnetic group: P n' m a'
BNS: 62.448
parent: 62 P n m a
k: 0 0 0
experiment: NPD
formula: Nd Mn O3
transition: 78
T: 21
moment: Mn1 2.8 -1.08 0
doi: 10.1088/0953-8984/12/7/319
