Formula: Fe3 B O5  magnetic phase
70<T<112K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevB.79.144408

MAG PARM:
atom moment (\mB)
Fe2 2.3
Fe4 2.3
Fe5 2.4

MAGN STR DESCR:
Fe2
positions

   0.51174
r1= 0.99734
   0.25

   0.48826
r2= 0.00266
   0.75

   0.01174
r3= 0.50266
   0.75

   0.98826
r4= 0.49734
   0.25

moments (symbol, \q, \f)

   M
m1= 1.5708
   1.5708

   M
m2= 1.5708
   4.71239

   M
m3= 1.5708
   1.5708

   M
m4= 1.5708
   4.71239

Fe4
positions

   0.74924
r1= 0.39071
   0.25

   0.25076
r2= 0.60929
   0.75

   0.24924
r3= 0.10929
   0.75

   0.75076
r4= 0.89071
   0.25

moments (symbol, \q, \f)

   M
m1= 1.5708
   1.5708

   M
m2= 1.5708
   4.71239

   M
m3= 1.5708
   1.5708

   M
m4= 1.5708
   4.71239

Fe5
positions

   0.25988
r1= 0.61513
   0.25

   0.74012
r2= 0.38487
   0.75

   0.75988
r3= 0.88487
   0.75

   0.24012
r4= 0.11513
   0.25

moments (symbol, \q, \f)

   M
m1= 1.5708
   1.5708

   M
m2= 1.5708
   4.71239

   M
m3= 1.5708
   1.5708

   M
m4= 1.5708
   4.71239

MAGN SPACE GROUP: P n m' a
SEARCH FACTS:
entry: 0.386
magnetic group: P n m' a
BNS: 62.444
parent: 62 P n m a
k: 0 0 0
experiment: NPD
formula: Fe3 B O5
transition: 112
T: 82
moment: Fe2 0 2.3 0
moment: Fe4 0 2.3 0
moment: Fe5 0 2.4 0
doi: 10.1103/PhysRevB.79.144408
