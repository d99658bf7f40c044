Formula: Mn3 Re O6  magnetic phase
99<T<109K antiferro noncoll
\q, \f: x along a, y in the ab plane

doi:10.1039/c6cc01290f

MAG PARM:
atom moment (\mB)
Mn1 1.1031
Mn2 1.1031
Mn3 1.895
Mn4 1.895

MAGN STR DESCR:
Mn1
positions

   0.25055
r1= 0.2258
   0.2429

   0.24945
r2= 0.7742
   0.7571

   0.75055
r3= 0.7258
   0.2429

   0.74945
r4= 0.2742
   0.7571

   0.25055
r5= 0.7258
   0.2429

   0.24945
r6= 0.2742
   0.7571

   0.75055
r7= 0.2258
   0.2429

   0.74945
r8= 0.7742
   0.7571

moments (symbol, \q, \f)

   M
m1= 1.5708
   2.35619

   M
m2= 1.5708
   2.35619

   M
m3= 1.5708
   2.35619

   M
m4= 1.5708
   2.35619

   M
m5= 1.5708
   5.49779

   M
m6= 1.5708
   5.49779

   M
m7= 1.5708
   5.49779

   M
m8= 1.5708
   5.49779

Mn2
positions

   0.99945
r1= 0.4758
   0.2571

   0.50055
r2= 0.5242
   0.7429

   0.49945
r3= 0.9758
   0.2571

   0.00055
r4= 0.0242
   0.7429

   0.99945
r5= 0.9758
   0.2571

   0.50055
r6= 0.0242
   0.7429

   0.49945
r7= 0.4758
   0.2571

   0.00055
r8= 0.5242
   0.7429

moments (symbol, \q, \f)

   M
m1= 1.5708
   2.35619

   M
m2= 1.5708
   2.35619

   M
m3= 1.5708
   2.35619

   M
m4= 1.5708
   2.35619

   M
m5= 1.5708
   5.49779

   M
m6= 1.5708
   5.49779

   M
m7= 1.5708
   5.49779

   M
m8= 1.5708
   5.49779

Mn3
positions

   0.25
r1= 0
   0

   0.75
r2= 0.5
   0

   0.25
r3= 0.5
   0

   0.75
r4= 0
   0

moments (symbol, \q, \f)

   M
m1= 1.5708
   0.7854

   M
m2= 1.5708
   0.7854

   M
m3= 1.5708
   3.92699

   M
m4= 1.5708
   3.92699

Mn4
positions

   0
r1= 0.25
   0.5

   0.5
r2= 0.75
   0.5

   0
r3= 0.75
   0.5

   0.5
r4= 0.25
   0.5

moments (symbol, \q, \f)

   M
m1= 1.5708
   3.92699

   M
m2= 1.5708
   3.92699

   M
m3= 1.5708
   0.7854

   M
m4= 1.5708
   0.7854

MAGN SPACE GROUP: PS -1
SEARCH FACTS:
entry: 0.550
magnetic group: PS -1
BNS: 2.7
parent: 14 P 21/c
k: 1/2 1/2 0
experiment: NPD
formula: Mn3 Re O6
transition: 109
T: 100
moment: Mn1 -0.78 0.78 0
moment: Mn2 -0.78 0.78 0
moment: Mn3 1.34 1.34 0
moment: Mn4 -1.34 -1.34 0
doi: 10.1039/c6cc01290f
