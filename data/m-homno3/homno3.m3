Formula: Ho Mn O3  magnetic phase
44.6<T<72K antiferro noncoll
\q, \f: x along a, y in the ab plane

doi:10.1021/cm0012264

MAG PARM:
atom moment (\mB)
Mn1 2.52

MAGN STR DESCR:
Mn1
positions

   0.3224
r1= 0
   0

   0.3224
r2= 0.3224
   0.5

   0
r3= 0.3224
   0

   0.6776
r4= 0
   0.5

   0.6776
r5= 0.6776
   0

   0
r6= 0.6776
   0.5

moments (symbol, \q, \f)

   M
m1= 1.5708
   0

   M
m2= 1.5708
   1.0472

   M
m3= 1.5708
   2.0944

   M
m4= 1.5708
   3.14159

   M
m5= 1.5708
   4.18879

   M
m6= 1.5708
   5.23599

MAGN SPACE GROUP: P 63c' m'
SEARCH FACTS:
entry: 0.31
magnetic group: P 63c' m'
BNS: 185.201
parent: 185 P 63 c m
k: 0 0 0
experiment: NPD
formula: Ho Mn O3
transition: 72
T: 60.9
moment: Mn1 2.52 0 0
doi: 10.1021/cm0012264
