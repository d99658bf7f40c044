Formula: Tb1 Fe6 Ge6  magnetic phase
9.5<T<450K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1016/S0304-8853(98)00148-6

MAG PARM:
atom moment (\mB)
Fe1 2
Fe2 2
Fe3 2

MAGN STR DESCR:
Fe1
positions

   0.25
r1= 0.25
   0

   0.75
r2= 0.25
   0.5

   0.75
r3= 0.75
   0.5

   0.25
r4= 0.75
   0

   0.75
r5= 0.75
   0

   0.25
r6= 0.75
   0.5

   0.25
r7= 0.25
   0.5

   0.75
r8= 0.25
   0

moments (symbol, \q, \f)

   M
m1= 1.5708
   0

   M
m2= 1.5708
   3.14159

   M
m3= 1.5708
   3.14159

   M
m4= 1.5708
   0

   M
m5= 1.5708
   3.14159

   M
m6= 1.5708
   0

   M
m7= 1.5708
   0

   M
m8= 1.5708
   3.14159

Fe2
positions

   0.2508
r1= 0
   0

   0.7492
r2= 0
   0.5

   0.2492
r3= 0.5
   0

   0.7508
r4= 0.5
   0.5

   0.7508
r5= 0.5
   0

   0.2492
r6= 0.5
   0.5

   0.7492
r7= 0
   0

   0.2508
r8= 0
   0.5

moments (symbol, \q, \f)

   M
m1= 1.5708
   0

   M
m2= 1.5708
   3.14159

   M
m3= 1.5708
   0

   M
m4= 1.5708
   3.14159

   M
m5= 1.5708
   3.14159

   M
m6= 1.5708
   0

   M
m7= 1.5708
   3.14159

   M
m8= 1.5708
   0

Fe3
positions

   0.2508
r1= 0.124
   0.75

   0.7492
r2= 0.124
   0.75

   0.7492
r3= 0.876
   0.25

   0.2508
r4= 0.876
   0.25

   0.2492
r5= 0.376
   0.25

   0.7508
r6= 0.376
   0.25

   0.7508
r7= 0.624
   0.75

   0.2492
r8= 0.624
   0.75

moments (symbol, \q, \f)

   M
m1= 1.5708
   0

   M
m2= 1.5708
   3.14159

   M
m3= 1.5708
   3.14159

   M
m4= 1.5708
   0

   M
m5= 1.5708
   0

   M
m6= 1.5708
   3.14159

   M
m7= 1.5708
   3.14159

   M
m8= 1.5708
   0

MAGN SPACE GROUP: PB n n a
SEARCH FACTS:
entry: 1.812
magnetic group: PB n n a
BNS: 52.318
parent: 63 C m c m
k: 1 0 0
experiment: NPD
formula: Tb1 Fe6 Ge6
transition: 450
T: 11.4
moment: Fe1 2 0 0
moment: Fe2 2 0 0
moment: Fe3 2 0 0
doi: 10.1016/S0304-8853(98)00148-6
