Formula: Ca1 Fe2 O4  magnetic phase
170<T<200K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRev.160.408

MAG PARM:
atom moment (\mB)
Fe1 4.26
Fe2 4.26

MAGN STR DESCR:
Fe1
positions

   0.067
r1= 0.11
   0.75

   0.433
r2= 0.61
   0.25

   0.567
r3= 0.39
   0.75

   0.933
r4= 0.89
   0.25

moments (symbol, \q, \f)

   M
m1= 0
   0

   M
m2= 3.14159
   0

   M
m3= 0
   0

   M
m4= 3.14159
   0

Fe2
positions

   0.08
r1= 0.608
   0.75

   0.42
r2= 0.108
   0.25

   0.58
r3= 0.892
   0.75

   0.92
r4= 0.392
   0.25

moments (symbol, \q, \f)

   M
m1= 3.14159
   0

   M
m2= 0
   0

   M
m3= 3.14159
   0

   M
m4= 0
   0

MAGN SPACE GROUP: P n m a'
SEARCH FACTS:
entry: 0.969
magnetic group: P n m a'
BNS: 62.445
parent: 62 P n a m
k: 0 0 0
experiment: NPD
formula: Ca1 Fe2 O4
transition: 200
moment: Fe1 0 0 4.26
moment: Fe2 0 0 -4.26
doi: 10.1103/PhysRev.160.408
