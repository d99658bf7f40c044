Formula: Y La PrNd TbMn magnetic phase
20<T<67K ferri noncoll
\q, \f: x along a, y in the ab plane

doi:10.1039/d4tc01411a

MAG PARM:
atom moment (\mB)
Mn1 0.6253

MAGN STR DESCR:
Mn1
positions

   0
r1= 0
   0.5

   0
r2= 0.5
   0.5

   0.5
r3= 0.5
   0

   0.5
r4= 0
   0

moments (symbol, \q, \f)

   M
m1= 1.33514
   0.96546

   M
m2= 1.80645
   2.17613

   M
m3= 1.33514
   2.17613

   M
m4= 1.80645
   0.96546

MAGN SPACE GROUP: P n' m a'
Formula Y0.2 La0.2 Pr0.2 Nd0.2 Tb0.2
  Mn1 O3
SEARCH FACTS:
entry: 0.1095
magnetic group: P n' m a'
BNS: 62.448
parent: 62 P n m a
k: 0 0 0
experiment: NPD
formula: Y0.2 La0.2 Pr0.2 Nd0.2 Tb0.2 Mn1 O3
transition: 67
T: 60
moment: Mn1 0.346 0.5 0.146
doi: 10.1039/d4tc01411a
