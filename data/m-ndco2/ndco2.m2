Formula: Nd Co2  magnetic phase
42<T<100K ferro coll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevB.71.064405

MAG PARM:
atom moment (\mB)
Nd1 2.43
Co1 0.59

MAGN STR DESCR:
Nd1
positions

   0
r1= 0.25
   0.375

   0
r2= 0.75
   0.625

   0.5
r3= 0.75
   0.875

   0.5
r4= 0.25
   0.125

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

Co1
positions

   0
r1= 0
   0

   0.25
r2= 0.75
   0.25

   0.75
r3= 0.75
   0.25

   0
r4= 0.5
   0

   0.75
r5= 0.25
   0.75

   0.25
r6= 0.25
   0.75

   0.5
r7= 0.5
   0.5

   0.5
r8= 0
   0.5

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

   M
m5= 0
   0

   M
m6= 0
   0

   M
m7= 0
   0

   M
m8= 0
   0

MAGN SPACE GROUP: I 41/a m' d'
SEARCH FACTS:
entry: 0.227
magnetic group: I 41/a m' d'
BNS: 141.557
parent: 227 F d -3 m
k: 0 0 0
experiment: NPD
formula: Nd Co2
transition: 100
T: 60
moment: Nd1 0 0 2.43
moment: Co1 0 0 0.59
doi: 10.1103/PhysRevB.71.064405
