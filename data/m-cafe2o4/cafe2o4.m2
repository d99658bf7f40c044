Formula: Ca Fe2 O4  magnetic phase
170<T<200K antiferro coll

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
