Formula: Ho Mn6 Sn6  magnetic phase
175<T<376K ferri coll
\q, \f: x along a, y in the ab plane

doi:10.1016/0022-5088(91)90359-C

MAG PARM:
atom moment (\mB)
Ho1 4.68
Mn1 2.18
Mn2 2.18

MAGN STR DESCR:
Ho1
positions

   0
r1= 0
   0.5

moments (symbol, \q, \f)

   M
m1= 1.5708
   0

Mn1
positions

   0.5
r1= 0
   0.255

   0.5
r2= 0
   0.745

moments (symbol, \q, \f)

   M
m1= 1.5708
   3.14159

   M
m2= 1.5708
   3.14159

Mn2
positions

   0
r1= 0.5
   0.255

   0.5
r2= 0.5
   0.745

   0
r3= 0.5
   0.745

   0.5
r4= 0.5
   0.255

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

MAGN SPACE GROUP: C m m' m'
SEARCH FACTS:
entry: 0.705
magnetic group: C m m' m'
BNS: 65.486
parent: 191 P 6/m m m
k: 0 0 0
experiment: NPD
formula: Ho Mn6 Sn6
transition: 376
T: 250
moment: Ho1 4.68 0 0
moment: Mn1 -2.18 0 0
moment: Mn2 -2.18 0 0
doi: 10.1016/0022-5088(91)90359-C
