Formula: Tm1 Fe1 O3  magnetic phase
T=298K antiferro coll
moment size arbitrary
\q, \f: x along a, y in the ab plane

doi:10.1016/0038-1098(68)90327-X

MAG PARM:
atom moment (\mB)
Fe1 1

MAGN STR DESCR:
Fe1
positions

   0.5
r1= 0
   0

   0.5
r2= 0
   0.5

   0
r3= 0.5
   0.5

   0
r4= 0.5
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
entry: 0.1021
magnetic group: P n' m a'
BNS: 62.448
parent: 62 P b n m
k: 0 0 0
experiment: NPD
formula: Tm1 Fe1 O3
T: 298
moment: Fe1 1 0 0
doi: 10.1016/0038-1098(68)90327-X
