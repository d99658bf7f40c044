Formula: Tb5 Ni2 In4  magnetic phase
30<T<125K ferro coll
\q, \f: x along a, y in the ab plane

doi:10.1088/0953-8984/27/47/476001

MAG PARM:
atom moment (\mB)
Tb1 8
Tb3 6.4

MAGN STR DESCR:
Tb1
positions

   0
r1= 0
   0

   0.5
r2= 0.5
   0

moments (symbol, \q, \f)

   M
m1= 3.14159
   0

   M
m2= 3.14159
   0

Tb3
positions

   0.4157
r1= 0.1187
   0

   0.5843
r2= 0.8813
   0

   0.9157
r3= 0.3813
   0

   0.0843
r4= 0.6187
   0

moments (symbol, \q, \f)

   M
m1= 3.14159
   0

   M
m2= 3.14159
   0

   M
m3= 3.14159
   0

   M
m4= 3.14159
   0

MAGN SPACE GROUP: P b' a' m
SEARCH FACTS:
entry: 0.914
magnetic group: P b' a' m
BNS: 55.357
parent: 55 P b a m
k: 0 0 0
experiment: NPD
formula: Tb5 Ni2 In4
transition: 125
T: 50
moment: Tb1 0 0 -8
moment: Tb3 0 0 -6.4
doi: 10.1088/0953-8984/27/47/476001
