Formula: Gd2 Cu O4  magnetic phase
18<T<285K ferri noncoll
moment size arbitrary
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevB.84.054426

MAG PARM:
atom moment (\mB)
Cu1 1.0198

MAGN STR DESCR:
Cu1
positions

   0
r1= 0
   0

   0.5
r2= 0
   0.5

   0
r3= 0.5
   0.5

   0.5
r4= 0.5
   0

moments (symbol, \q, \f)

   M
m1= 1.5708
   6.08579

   M
m2= 1.5708
   3.33899

   M
m3= 1.5708
   6.08579

   M
m4= 1.5708
   3.33899

MAGN SPACE GROUP: C m' c a'
SEARCH FACTS:
entry: 0.82
magnetic group: C m' c a'
BNS: 64.476
parent: 64 A e a m
k: 0 0 0
experiment: NSD
formula: Gd2 Cu O4
transition: 285
moment: Cu1 1 -0.2 0
doi: 10.1103/PhysRevB.84.054426
