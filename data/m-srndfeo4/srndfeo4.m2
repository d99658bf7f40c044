Formula: Sr Nd Fe O4  magnetic phase
36<T<360K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1088/0953-8984/16/10/014

MAG PARM:
atom moment (\mB)
Fe1 4.11

MAGN STR DESCR:
Fe1
positions

   0.5
r1= 0.5
   0

   0.5
r2= 0
   0.5

   0
r3= 0
   0

   0
r4= 0.5
   0.5

moments (symbol, \q, \f)

   M
m1= 1.5708
   1.5708

   M
m2= 1.5708
   4.71239

   M
m3= 1.5708
   4.71239

   M
m4= 1.5708
   1.5708

MAGN SPACE GROUP: CA c c m
SEARCH FACTS:
entry: 1.40
magnetic group: CA c c m
BNS: 66.500
parent: 139 I 4/m m m
k: 1/2 1/2 0
formula: Sr Nd Fe O4
transition: 360
T: 40
moment: Fe1 0 4.11 0
doi: 10.1088/0953-8984/16/10/014
