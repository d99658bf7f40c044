Formula: Ni1 Cr2 O4  magnetic phase
24<T<74K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevB.91.024407

MAG PARM:
atom moment (\mB)
Ni1 1.69
Cr1 0.84

MAGN STR DESCR:
Ni1
positions

   0.125
r1= 0.125
   0.125

   0.875
r2= 0.375
   0.375

   0.125
r3= 0.625
   0.625

   0.875
r4= 0.875
   0.875

   0.625
r5= 0.125
   0.625

   0.375
r6= 0.375
   0.875

   0.625
r7= 0.625
   0.125

   0.375
r8= 0.875
   0.375

moments (symbol, \q, \f)

   M
m1= 1.5708
   3.14159

   M
m2= 1.5708
   3.14159

   M
m3= 1.5708
   3.14159

   M
m4= 1.5708
   3.14159

   M
m5= 1.5708
   3.14159

   M
m6= 1.5708
   3.14159

   M
m7= 1.5708
   3.14159

   M
m8= 1.5708
   3.14159

Cr1
positions

   0.5
r1= 0.5
   0.5

   0.5
r2= 0.75
   0.75

   0.5
r3= 0
   0

   0.75
r4= 0.75
   0.5

   0.75
r5= 0.5
   0.75

   0.25
r6= 0.75
   0

   0.25
r7= 0
   0.75

   0.5
r8= 0.25
   0.25

   0.75
r9= 0.25
   0

   0.75
r10= 0
   0.25

   0.25
r11= 0.25
   0.5

   0.25
r12= 0.5
   0.25

   0
r13= 0.5
   0

   0
r14= 0.75
   0.25

   0
r15= 0
   0.5

   0
r16= 0.25
   0.75

moments (symbol, \q, \f)

   M
m1= 1.5708
   0

   M
m2= 1.5708
   0

   M
m3= 1.5708
   0

   M
m4= 1.5708
   0

   M
m5= 1.5708
   0

   M
m6= 1.5708
   0

   M
m7= 1.5708
   0

   M
m8= 1.5708
   0

   M
m9= 1.5708
   0

   M
m10= 1.5708
   0

   M
m11= 1.5708
   0

   M
m12= 1.5708
   0

   M
m13= 1.5708
   0

   M
m14= 1.5708
   0

   M
m15= 1.5708
   0

   M
m16= 1.5708
   0

MAGN SPACE GROUP: F d' d' d
SEARCH FACTS:
entry: 0.892
magnetic group: F d' d' d
BNS: 70.530
parent: 141 I 41/a m d
k: 0 0 0
experiment: NPD
formula: Ni1 Cr2 O4
transition: 74
T: 36
moment: Ni1 -1.69 0 0
moment: Cr1 0.84 0 0
doi: 10.1103/PhysRevB.91.024407
