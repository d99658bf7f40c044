Formula: Dy1 Fe1 O3  magnetic phase
73<T<650K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1088/1361-648X/ac6787

MAG PARM:
atom moment (\mB)
Fe1 3.6

MAGN STR DESCR:
Fe1
positions

   0
r1= 0.5
   0

   0
r2= 0.5
   0.5

   0.5
r3= 0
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
   3.14159

   M
m3= 1.5708
   0

   M
m4= 1.5708
   3.14159

MAGN SPACE GROUP: P n' m a'
SEARCH FACTS:
entry: 0.836
magnetic group: P n' m a'
BNS: 62.448
parent: 62 P b n m
k: 0 0 0
experiment: NPD
formula: Dy1 Fe1 O3
transition: 650
T: 300
moment: Fe1 3.6 0 0
doi: 10.1088/1361-648X/ac6787
