Formula: Ho1 V1 O3  magnetic phase
38<T<113K antiferro noncoll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevB.83.064404

MAG PARM:
atom moment (\mB)
V1 1.2505
V2 1.2505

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
m1= 1.36135
   0.97146

   M
m2= 1.78024
   0.97146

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
m1= 1.78024
   4.11305

   M
m2= 1.36135
   4.11305

MAGN SPACE GROUP: P 21'/m'
SEARCH FACTS:
entry: 0.852
magnetic group: P 21'/m'
BNS: 11.54
parent: 62 P b n m
k: 0 0 0
experiment: NSD
formula: Ho1 V1 O3
transition: 113
T: 85
moment: V1 0.69 1.01 0.26
moment: V2 -0.69 -1.01 -0.26
doi: 10.1103/PhysRevB.83.064404
