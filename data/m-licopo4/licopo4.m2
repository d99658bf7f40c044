Formula: Li Co P O4  magnetic phase
21.6<T<22K antiferro coll
moment size arbitrary
\q, \f: x along a, y in the ab plane

doi:10.1016/0022-3697(66)90097-7

MAG PARM:
atom moment (\mB)
Co1 1

MAGN STR DESCR:
Co1
positions

   0.27859
r1= 0.25
   0.97929

   0.22141
r2= 0.75
   0.47929

   0.77859
r3= 0.25
   0.52071

   0.72141
r4= 0.75
   0.02071

moments (symbol, \q, \f)

   M
m1= 1.5708
   4.71239

   M
m2= 1.5708
   1.5708

   M
m3= 1.5708
   4.71239

   M
m4= 1.5708
   1.5708

MAGN SPACE GROUP: P n m a'
SEARCH FACTS:
entry: 0.193
magnetic group: P n m a'
BNS: 62.445
parent: 62 P n m a
k: 0 0 0
experiment: NPD
formula: Li Co P O4
transition: 22
moment: Co1 0 -1 0
doi: 10.1016/0022-3697(66)90097-7
