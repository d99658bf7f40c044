Formula: Er V O3  magnetic phase
60<T<112K antiferro noncoll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevB.83.064404

MAG PARM:
atom moment (\mB)
V1 1.1907
V2 1.1907

MAGN STR DESCR:
V1
positions

   0.5
r1= 0
   0

   0.5
r2= 0
   0.5

moments (symbol, \q, \f)

   M
m1= 1.44448
   1.07685

   M
m2= 1.69711
   1.07685

V2
positions

   0
r1= 0.5
   0

   0
r2= 0.5
   0.5

moments (symbol, \q, \f)

   M
m1= 1.69711
   4.21845

   M
m2= 1.44448
   4.21845

MAGN SPACE GROUP: P 21'/m'
SEARCH FACTS:
entry: 0.104
magnetic group: P 21'/m'
BNS: 11.54
parent: 62 P b n m
k: 0 0 0
experiment: NSD
formula: Er V O3
transition: 112
T: 85
moment: V1 0.56 1.04 0.15
moment: V2 -0.56 -1.04 -0.15
doi: 10.1103/PhysRevB.83.064404
