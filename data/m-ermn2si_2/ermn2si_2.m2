Formula: Er Mn2 Si2  magnetic phase
T=78K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1016/0304-8853(84)90317-2

MAG PARM:
atom moment (\mB)
Mn1 2.24

MAGN STR DESCR:
Mn1
positions

   0
r1= 0.5
   0.25

   0.5
r2= 0
   0.25

   0
r3= 0.5
   0.75

   0.5
r4= 0
   0.75

moments (symbol, \q, \f)

   M
m1= 0
   0

   M
m2= 0
   0

   M
m3= 3.14159
   0

   M
m4= 3.14159
   0

MAGN SPACE GROUP: PI 4/n n c
SEARCH FACTS:
entry: 1.637
magnetic group: PI 4/n n c
BNS: 126.386
parent: 139 I 4/m m m
k: 1 1 1
experiment: NPD
formula: Er Mn2 Si2
T: 78
moment: Mn1 0 0 2.24
doi: 10.1016/0304-8853(84)90317-2
