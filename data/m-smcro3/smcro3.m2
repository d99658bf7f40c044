Formula: Sm Cr O3  magnetic phase
10<T<191K ferri noncoll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevB.96.174421

MAG PARM:
atom moment (\mB)
Sm1 1.3
Cr1 2.7969

MAGN STR DESCR:
Sm1
positions

   0.0672
r1= 0.0616
   0.25

   0.9328
r2= 0.9384
   0.75

   0.4328
r3= 0.5616
   0.25

   0.5672
r4= 0.4384
   0.75

moments (symbol, \q, \f)

   M
m1= 0
   0

   M
m2= 0
   0

   M
m3= 0
   0

   M
m4= 0
   0

Cr1
positions

   0.5
r1= 0
   0

   0.5
r2= 0
   0.5

   0
r3= 0.5
   0.5

   0
r4= 0.5
   0

moments (symbol, \q, \f)

   M
m1= 1.42729
   0.29319

   M
m2= 1.42729
   3.43478

   M
m3= 1.42729
   5.99

   M
m4= 1.42729
   2.84841

MAGN SPACE GROUP: P n' m a'
SEARCH FACTS:
entry: 0.479
magnetic group: P n' m a'
BNS: 62.448
parent: 62 P n m a
k: 0 0 0
experiment: NPD
formula: Sm Cr O3
transition: 191
T: 100
moment: Sm1 0 0 1.3
moment: Cr1 2.65 0.8 0.4
doi: 10.1103/PhysRevB.96.174421
