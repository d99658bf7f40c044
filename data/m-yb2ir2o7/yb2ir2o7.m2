Formula: Yb2 Ir2 O7  magnetic phase
2<T<150K antiferro noncoll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevB.101.104404

MAG PARM:
atom moment (\mB)
Ir1 0.3984

MAGN STR DESCR:
Ir1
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

   0
r5= 0.5
   0.5

   0
r6= 0.75
   0.75

   0.25
r7= 0.5
   0.75

   0.25
r8= 0.75
   0.5

   0.5
r9= 0
   0.5

   0.5
r10= 0.25
   0.75

   0.75
r11= 0
   0.75

   0.75
r12= 0.25
   0.5

   0.5
r13= 0.5
   0

   0.5
r14= 0.75
   0.25

   0.75
r15= 0.5
   0.25

   0.75
r16= 0.75
   0

moments (symbol, \q, \f)

   M
m1= 0.95532
   0.7854

   M
m2= 2.18628
   5.49779

   M
m3= 2.18628
   2.35619

   M
m4= 0.95532
   3.92699

   M
m5= 0.95532
   0.7854

   M
m6= 2.18628
   5.49779

   M
m7= 2.18628
   2.35619

   M
m8= 0.95532
   3.92699

   M
m9= 0.95532
   0.7854

   M
m10= 2.18628
   5.49779

   M
m11= 2.18628
   2.35619

   M
m12= 0.95532
   3.92699

   M
m13= 0.95532
   0.7854

   M
m14= 2.18628
   5.49779

   M
m15= 2.18628
   2.35619

   M
m16= 0.95532
   3.92699

MAGN SPACE GROUP: F d -3 m'
SEARCH FACTS:
entry: 0.945
magnetic group: F d -3 m'
BNS: 227.131
parent: 227 F d -3 m
k: 0 0 0
experiment: NPD
formula: Yb2 Ir2 O7
transition: 150
T: 60
moment: Ir1 0.23 0.23 0.23
doi: 10.1103/PhysRevB.101.104404
