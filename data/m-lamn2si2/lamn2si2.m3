Formula: La Mn2 Si2  magnetic phase
T=315K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1016/0925-8388(94)90141-4

MAG PARM:
atom moment (\mB)
Mn1 1.2

MAGN STR DESCR:
Mn1
positions

   0
r1= 0.5
   0.25

   0
r2= 0.5
   0.75

   0.5
r3= 0
   0.75

   0.5
r4= 0
   0.25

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

MAGN SPACE GROUP: I 4'/m' m' m
SEARCH FACTS:
entry: 0.472
magnetic group: I 4'/m' m' m
BNS: 139.536
parent: 139 I 4/m m m
k: 0 0 0
experiment: NPD
formula: La Mn2 Si2
T: 315
moment: Mn1 0 0 1.2
doi: 10.1016/0925-8388(94)90141-4
