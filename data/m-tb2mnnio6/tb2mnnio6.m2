Formula: Tb2 Mn Ni O6  magnetic phase
3.7<T<15K ferri noncoll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevB.99.184444

MAG PARM:
atom moment (\mB)
Tb1 1.178
Ni1 1.8056
Mn1 2.7125

MAGN STR DESCR:
Tb1
positions

   0.017
r1= 0.066
   0.749

   0.983
r2= 0.934
   0.251

   0.483
r3= 0.566
   0.751

   0.517
r4= 0.434
   0.249

moments (symbol, \q, \f)

   M
m1= 1.5708
   0.86954

   M
m2= 1.5708
   0.86954

   M
m3= 1.5708
   5.41365

   M
m4= 1.5708
   5.41365

Ni1
positions

   0
r1= 0.5
   0

   0.5
r2= 0
   0.5

moments (symbol, \q, \f)

   M
m1= 1.13634
   0

   M
m2= 1.13634
   0

Mn1
positions

   0.5
r1= 0
   0

   0
r2= 0.5
   0.5

moments (symbol, \q, \f)

   M
m1= 1.13299
   0

   M
m2= 1.13299
   0

MAGN SPACE GROUP: P 21'/c'
SEARCH FACTS:
entry: 0.269
magnetic group: P 21'/c'
BNS: 14.79
parent: 14 P 21/c
k: 0 0 0
experiment: NPD
formula: Tb2 Mn Ni O6
transition: 15
T: 6
moment: Tb1 0.76 0.9 0
moment: Ni1 1.64 0 0.76
moment: Mn1 2.46 0 1.15
doi: 10.1103/PhysRevB.99.184444
