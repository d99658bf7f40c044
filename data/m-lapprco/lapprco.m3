Formula: La0.25 P2 Pr0.75 Co2
27<T<225K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevB.95.024428

MAG PARM:
atom moment (\mB)
Co1 0.85

MAGN STR DESCR:
Co1
positions

   0
r1= 0.5
   0.125

   0.5
r2= 0
   0.125

   0
r3= 0.5
   0.875

   0.5
r4= 0
   0.875

   0
r5= 0.5
   0.375

   0.5
r6= 0
   0.375

   0
r7= 0.5
   0.625

   0.5
r8= 0
   0.625

moments (symbol, \q, \f)

   M
m1= 0
   0

   M
m2= 0
   0

   M
m3= 3.14159
   0

   M
m4= 3.14159
   0

   M
m5= 0
   0

   M
m6= 0
   0

   M
m7= 3.14159
   0

   M
m8= 3.14159
   0

MAGN SPACE GROUP: Pc 4/m c c
SEARCH FACTS:
entry: 1.316
magnetic group: Pc 4/m c c
BNS: 124.360
parent: 139 I 4/m m m
k: 0 0 1/2
experiment: NPD
formula: La0.25 P2 Pr0.75 Co2
transition: 225
T: 30
moment: Co1 0 0 0.85
doi: 10.1103/PhysRevB.95.024428
