Formula: Nd2 Cu O4  magnetic phase
30<T<75K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevB.42.10098

MAG PARM:
atom moment (\mB)
Cu1 0.396

MAGN STR DESCR:
Cu1
positions

   0
r1= 0
   0

   0
r2= 0.5
   0

   0.25
r3= 0.75
   0.5

   0.25
r4= 0.25
   0.5

   0.5
r5= 0.5
   0

   0.5
r6= 0
   0

   0.75
r7= 0.25
   0.5

   0.75
r8= 0.75
   0.5

moments (symbol, \q, \f)

   M
m1= 1.5708
   5.49779

   M
m2= 1.5708
   2.35619

   M
m3= 1.5708
   5.49779

   M
m4= 1.5708
   2.35619

   M
m5= 1.5708
   5.49779

   M
m6= 1.5708
   2.35619

   M
m7= 1.5708
   5.49779

   M
m8= 1.5708
   2.35619

MAGN SPACE GROUP: CA m c a
SEARCH FACTS:
entry: 1.407
magnetic group: CA m c a
BNS: 64.480
parent: 139 I 4/m m m
k: 1/2 1/2 0
experiment: NSD
formula: Nd2 Cu O4
transition: 75
T: 50
moment: Cu1 0.28 -0.28 0
doi: 10.1103/PhysRevB.42.10098
