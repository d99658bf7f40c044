Formula: Tb0.55 Sr0.45 Mn O3
8<T<65K ferri noncoll
\q, \f: x along a, y in the ab plane

doi:10.1016/j.jallcom.2020.156355

MAG PARM:
atom moment (\mB)
Mn1 1.6052

MAGN STR DESCR:
Mn1
positions

   0
r1= 0
   0.5

   0.5
r2= 0.5
   0

   0
r3= 0.5
   0.5

   0.5
r4= 0
   0

moments (symbol, \q, \f)

   M
m1= 1.88756
   0.48417

   M
m2= 1.25403
   5.79901

   M
m3= 1.88756
   5.79901

   M
m4= 1.25403
   0.48417

MAGN SPACE GROUP: P n m' a'
SEARCH FACTS:
entry: 0.535
magnetic group: P n m' a'
BNS: 62.447
parent: 62 P n m a
k: 0 0 0
experiment: NPD
formula: Tb0.55 Sr0.45 Mn O3
transition: 65
T: 25
moment: Mn1 1.35 0.71 -0.5
doi: 10.1016/j.jallcom.2020.156355
