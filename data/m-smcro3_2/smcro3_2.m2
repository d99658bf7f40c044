Formula: Sm Cr O3  magnetic phase
37<T<192K antiferro noncoll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevB.103.144418

MAG PARM:
atom moment (\mB)
Cr1 2.7115
Sm1 0.1

MAGN STR DESCR:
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
m1= 1.60768
   6.13503

   M
m2= 1.60768
   2.99343

   M
m3= 1.60768
   0.14816

   M
m4= 1.60768
   3.28975

Sm1
positions

   0.00944
r1= 0.0331
   0.25

   0.99056
r2= 0.9669
   0.75

   0.49056
r3= 0.5331
   0.25

   0.50944
r4= 0.4669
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

MAGN SPACE GROUP: P n' m a'
SEARCH FACTS:
entry: 0.696
magnetic group: P n' m a'
BNS: 62.448
parent: 62 P b n m
k: 0 0 0
experiment: NPD
formula: Sm Cr O3
transition: 192
T: 90
moment: Cr1 2.68 -0.4 -0.1
moment: Sm1 0 0 0.1
doi: 10.1103/PhysRevB.103.144418
