Formula: Ho2 Ru2 O7  magnetic phase
1.4<T<95K ferri noncoll
\q, \f: x along a, y in the ab plane

doi:10.1103/physrevlett.93.076403

MAG PARM:
atom moment (\mB)
Ru1 1.1988

MAGN STR DESCR:
Ru1
positions

   0
r1= 0
   0

   0
r2= 0.25
   0.25

   0.25
r3= 0
   0.25

   0.25
r4= 0.25
   0

   0.5
r5= 0
   0.5

   0.5
r6= 0.75
   0.25

   0.75
r7= 0.25
   0.5

   0.25
r8= 0.75
   0.5

   0
r9= 0.5
   0.5

   0.75
r10= 0.5
   0.25

   0
r11= 0.75
   0.75

   0.25
r12= 0.5
   0.75

   0.5
r13= 0.5
   0

   0.5
r14= 0.25
   0.75

   0.75
r15= 0.75
   0

   0.75
r16= 0
   0.75

moments (symbol, \q, \f)

   M
m1= 0.72163
   0.7854

   M
m2= 0.72163
   2.35619

   M
m3= 0.72163
   5.49779

   M
m4= 0.72163
   3.92699

   M
m5= 0.72163
   0.7854

   M
m6= 0.72163
   2.35619

   M
m7= 0.72163
   3.92699

   M
m8= 0.72163
   3.92699

   M
m9= 0.72163
   0.7854

   M
m10= 0.72163
   5.49779

   M
m11= 0.72163
   2.35619

   M
m12= 0.72163
   5.49779

   M
m13= 0.72163
   0.7854

   M
m14= 0.72163
   2.35619

   M
m15= 0.72163
   3.92699

   M
m16= 0.72163
   5.49779

MAGN SPACE GROUP: I 41/a m' d'
SEARCH FACTS:
entry: 0.49
magnetic group: I 41/a m' d'
BNS: 141.557
parent: 227 F d -3 m
k: 0 0 0
experiment: NPD
formula: Ho2 Ru2 O7
transition: 95
T: 20
moment: Ru1 0.56 0.56 0.9
doi: 10.1103/physrevlett.93.076403
