Formula: Ho0.8 Mn1.2 O3 magnetic phase
40<T<76K ferri coll
\q, \f: x along a, y in the ab plane

doi:10.1016/j.jallcom.2020.158230

MAG PARM:
atom moment (\mB)
Ho1 2.02
Mn1 2.02
Mn2 2.2

MAGN STR DESCR:
Ho1
positions

   0.0783
r1= 0.25
   0.9834

   0.5783
r2= 0.25
   0.5166

   0.9217
r3= 0.75
   0.0166

   0.4217
r4= 0.75
   0.4834

moments (symbol, \q, \f)

   M
m1= 1.5708
   3.14159

   M
m2= 1.5708
   3.14159

   M
m3= 1.5708
   3.14159

   M
m4= 1.5708
   3.14159

Mn1
positions

   0.0783
r1= 0.25
   0.9834

   0.5783
r2= 0.25
   0.5166

   0.9217
r3= 0.75
   0.0166

   0.4217
r4= 0.75
   0.4834

moments (symbol, \q, \f)

   M
m1= 1.5708
   3.14159

   M
m2= 1.5708
   3.14159

   M
m3= 1.5708
   3.14159

   M
m4= 1.5708
   3.14159

Mn2
positions

   0
r1= 0
   0.5

   0.5
r2= 0.5
   0

   0
r3= 0.5
   0.5

   0.5
r4= 0
   0

moments (symbol, \q, \f)

   M
m1= 1.5708
   0

   M
m2= 1.5708
   0

   M
m3= 1.5708
   0

   M
m4= 1.5708
   0

MAGN SPACE GROUP: P n m' a'
SEARCH FACTS:
entry: 0.648
magnetic group: P n m' a'
BNS: 62.447
parent: 62 P n m a
k: 0 0 0
experiment: NPD
formula: Ho0.8 Mn1.2 O3
transition: 76
T: 40
moment: Ho1 -2.02 0 0
moment: Mn1 -2.02 0 0
moment: Mn2 2.2 0 0
doi: 10.1016/j.jallcom.2020.158230
