Formula: Tb1 Fe6 Ge6  magnetic phase
T=293K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1016/S0304-8853(97)01012-3

MAG PARM:
atom moment (\mB)
Fe1 1.57
Fe2 1.57
Fe3 1.57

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

   0.2509
r1= 0
   0

   0.7491
r2= 0
   0.5

   0.2491
r3= 0.5
   0

   0.7509
r4= 0.5
   0.5

   0.7509
r5= 0.5
   0

   0.2491
r6= 0.5
   0.5

   0.7491
r7= 0
   0

   0.2509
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

   0.7491
r1= 0.8767
   0.25

   0.2509
r2= 0.8767
   0.25

   0.2509
r3= 0.1233
   0.75

   0.7491
r4= 0.1233
   0.75

   0.7509
r5= 0.6233
   0.75

   0.2491
r6= 0.6233
   0.75

   0.2491
r7= 0.3767
   0.25

   0.7509
r8= 0.3767
   0.25

moments (symbol, \q, \f)

   M
m1= 1.5708
   3.14159

   M
m2= 1.5708
   0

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
   0

   M
m8= 1.5708
   3.14159

MAGN SPACE GROUP: PB n n a
SEARCH FACTS:
entry: 1.813
magnetic group: PB n n a
BNS: 52.318
parent: 63 C m c m
k: 1 0 0
experiment: NPD
formula: Tb1 Fe6 Ge6
T: 293
moment: Fe1 1.57 0 0
moment: Fe2 1.57 0 0
moment: Fe3 -1.57 0 0
doi: 10.1016/S0304-8853(97)01012-3
