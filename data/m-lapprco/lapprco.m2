Formula: La0.25 P2 Pr0.75 Co2
11<T<27K antiferro noncoll
moment size arbitrary
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevB.95.024428

MAG PARM:
atom moment (\mB)
Pr2 1.4142
Co1 0.8

MAGN STR DESCR:
Pr2
positions

   0.5
r1= 0.5
   0.25

   0.5
r2= 0.5
   0.75

moments (symbol, \q, \f)

   M
m1= 1.5708
   0.7854

   M
m2= 1.5708
   3.92699

Co1
positions

   0
r1= 0.5
   0.125

   0.5
r2= 0
   0.875

   0
r3= 0.5
   0.375

   0.5
r4= 0
   0.625

   0
r5= 0.5
   0.625

   0.5
r6= 0
   0.375

   0
r7= 0.5
   0.875

   0.5
r8= 0
   0.125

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

   M
m5= 3.14159
   0

   M
m6= 0
   0

   M
m7= 3.14159
   0

   M
m8= 0
   0

MAGN SPACE GROUP: Cc 2/c
SEARCH FACTS:
entry: 1.317
magnetic group: Cc 2/c
BNS: 15.90
parent: 139 I 4/m m m
k: 0 0 1/2
experiment: NPD
formula: La0.25 P2 Pr0.75 Co2
transition: 27
moment: Pr2 1 1 0
moment: Co1 0 0 0.8
doi: 10.1103/PhysRevB.95.024428
