Formula: Cd2 Os2 O7  magnetic phase
225<T<227K antiferro noncoll
moment size arbitrary
\q, \f: x along a, y in the ab plane

MAG PARM:
atom moment (\mB)
Os1 1.0392

MAGN STR DESCR:
Os1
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

MAGN SPACE GROUP: F d -3m'
SEARCH FACTS:
entry: 0.2
magnetic group: F d -3m'
BNS: 227.131
parent: 227 F d -3 m
k: 0 0 0
experiment: RXS
formula: Cd2 Os2 O7
transition: 227
moment: Os1 0.6 0.6 0.6
