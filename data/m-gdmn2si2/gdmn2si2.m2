Formula: Gd1 Mn2 Si2  magnetic phase
52<T<453K antiferro noncoll
\q, \f: x along a, y in the ab plane

doi:10.1016/j.jallcom.2019.152902

MAG PARM:
atom moment (\mB)
Mn1 2.4413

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
   0.25

   0.5
r4= 0
   0.75

moments (symbol, \q, \f)

   M
m1= 0.61073
   0

   M
m2= 2.53087
   3.14159

   M
m3= 0.61073
   3.14159

   M
m4= 2.53087
   0

MAGN SPACE GROUP: P n n m'
SEARCH FACTS:
entry: 2.96
magnetic group: P n n m'
BNS: 58.396
parent: 139 I 4/m m m
k: 1 1 1
k: 0 0 0
experiment: NPD
formula: Gd1 Mn2 Si2
transition: 453
T: 300
moment: Mn1 1.4 0 2
doi: 10.1016/j.jallcom.2019.152902
