Formula: U P  magnetic phase
22.5<T<122K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1016/0038-1098(85)90132-2

MAG PARM:
atom moment (\mB)
U1 1.7

MAGN STR DESCR:
U1
positions

   0
r1= 0
   0

   0.5
r2= 0
   0.5

   0.5
r3= 0.5
   0

   0
r4= 0.5
   0.5

moments (symbol, \q, \f)

   M
m1= 0
   0

   M
m2= 3.14159
   0

   M
m3= 0
   0

   M
m4= 3.14159
   0

MAGN SPACE GROUP: PI 4/m n c
SEARCH FACTS:
entry: 1.160
magnetic group: PI 4/m n c
BNS: 128.410
parent: 225 F m -3 m
k: 0 0 1
experiment: NSD
formula: U P
transition: 122
moment: U1 0 0 1.7
doi: 10.1016/0038-1098(85)90132-2
