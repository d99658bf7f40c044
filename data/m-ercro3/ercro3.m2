Formula: Er Cr O3  magnetic phase
16.8<T<133K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1063/1.1708325

MAG PARM:
atom moment (\mB)
Cr1 2.45

MAGN STR DESCR:
Cr1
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
entry: 0.591
magnetic group: P n' m a'
BNS: 62.448
parent: 62 P b n m
k: 0 0 0
experiment: NPD
formula: Er Cr O3
transition: 133
T: 80
moment: Cr1 2.45 0 0
doi: 10.1063/1.1708325
