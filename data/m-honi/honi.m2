Formula: Ho Ni  magnetic phase
13.5<T<35.5K ferri noncoll
\q, \f: x along a, y in the ab plane

doi:10.1088/1674-1056/26/2/027501

MAG PARM:
atom moment (\mB)
Ho1 7.7597

MAGN STR DESCR:
Ho1
positions

   0.1814
r1= 0.25
   0.1332

   0.6814
r2= 0.25
   0.3668

   0.8186
r3= 0.75
   0.8668

   0.3186
r4= 0.75
   0.6332

moments (symbol, \q, \f)

   M
m1= 2.02292
   0

   M
m2= 1.11868
   0

   M
m3= 2.02292
   0

   M
m4= 1.11868
   0

MAGN SPACE GROUP: P n m' a'
SEARCH FACTS:
entry: 0.480
magnetic group: P n m' a'
BNS: 62.447
parent: 62 P n m a
k: 0 0 0
experiment: NPD
formula: Ho Ni
transition: 35.5
T: 20
moment: Ho1 6.98 0 -3.39
doi: 10.1088/1674-1056/26/2/027501
