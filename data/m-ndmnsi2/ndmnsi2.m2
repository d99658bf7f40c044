Formula: Nd Mn Si2  magnetic phase
40<T<441K ferro coll
\q, \f: x along a, y in the ab plane

doi:10.1016/0304-8853(90)90143-E

MAG PARM:
atom moment (\mB)
Mn1 2.06

MAGN STR DESCR:
Mn1
positions

   0
r1= 0.75
   0.25

   0
r2= 0.25
   0.75

   0.5
r3= 0.25
   0.25

   0.5
r4= 0.75
   0.75

moments (symbol, \q, \f)

   M
m1= 1.5708
   1.5708

   M
m2= 1.5708
   1.5708

   M
m3= 1.5708
   1.5708

   M
m4= 1.5708
   1.5708

MAGN SPACE GROUP: C m' c m'
SEARCH FACTS:
entry: 0.775
magnetic group: C m' c m'
BNS: 63.464
parent: 63 C m c m
k: 0 0 0
experiment: NPD
formula: Nd Mn Si2
transition: 441
T: 300
moment: Mn1 0 2.06 0
doi: 10.1016/0304-8853(90)90143-E
