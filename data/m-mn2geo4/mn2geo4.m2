Formula: Mn2 Ge O4  magnetic phase
5.5<T<17K antiferro noncoll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevLett.108.077204

MAG PARM:
atom moment (\mB)
Mn1 4.0927
Mn2 4.9

MAGN STR DESCR:
Mn1
positions

   0
r1= 0
   0

   0.5
r2= 0.5
   0.5

   0
r3= 0.5
   0

   0.5
r4= 0
   0.5

moments (symbol, \q, \f)

   M
m1= 1.19554
   1.1659

   M
m2= 1.94605
   5.11728

   M
m3= 1.94605
   1.97569

   M
m4= 1.19554
   4.3075

Mn2
positions

   0.2791
r1= 0.25
   0.9906

   0.7791
r2= 0.25
   0.5094

   0.7209
r3= 0.75
   0.0094

   0.2209
r4= 0.75
   0.4906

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

MAGN SPACE GROUP: P n m a
SEARCH FACTS:
entry: 0.102
magnetic group: P n m a
BNS: 62.441
parent: 62 P n m a
k: 0 0 0
experiment: NSD
formula: Mn2 Ge O4
transition: 17
T: 7
moment: Mn1 1.5 3.5 1.5
moment: Mn2 0 4.9 0
doi: 10.1103/PhysRevLett.108.077204
