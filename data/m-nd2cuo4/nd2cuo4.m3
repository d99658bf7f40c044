Formula: Nd2 Cu O4  magnetic phase
75<T<245K antiferro noncoll
\q, \f: x along a, y in the ab plane

doi:10.1016/0921-4534(89)90180-9

MAG PARM:
atom moment (\mB)
Cu1 0.4

MAGN STR DESCR:
Cu1
positions

   0
r1= 0
   0

   0.75
r2= 0.25
   0.5

   0.75
r3= 0.75
   0.5

   0.5
r4= 0
   0

   0.5
r5= 0.5
   0

   0.25
r6= 0.75
   0.5

   0.25
r7= 0.25
   0.5

   0
r8= 0.5
   0

moments (symbol, \q, \f)

   M
m1= 1.5708
   0

   M
m2= 1.5708
   1.5708

   M
m3= 1.5708
   4.71239

   M
m4= 1.5708
   3.14159

   M
m5= 1.5708
   0

   M
m6= 1.5708
   1.5708

   M
m7= 1.5708
   4.71239

   M
m8= 1.5708
   3.14159

MAGN SPACE GROUP: PC 42/n n m
SEARCH FACTS:
entry: 2.78
magnetic group: PC 42/n n m
BNS: 134.481
parent: 139 I 4/m m m
k: 1/2 1/2 0
k: 1/2 -1/2 0
experiment: NSD
formula: Nd2 Cu O4
transition: 245
T: 78
moment: Cu1 0.4 0 0
doi: 10.1016/0921-4534(89)90180-9
