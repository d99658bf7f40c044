Formula: Tb Fe O3  magnetic phase
3.1<T<8.4K ferri noncoll
\q, \f: x along a, y in the ab plane

doi:10.1016/0038-1098(67)90276-1

MAG PARM:
atom moment (\mB)
Fe1 4.8
Tb1 3.061

MAGN STR DESCR:
Fe1
positions

   0
r1= 0.5
   0

   0.5
r2= 0
   0

   0.5
r3= 0
   0.5

   0
r4= 0.5
   0.5

moments (symbol, \q, \f)

   M
m1= 0
   0

   M
m2= 3.14159
   0

   M
m3= 0
   0

   M
m4= 3.14159
   0

Tb1
positions

   0.9815
r1= 0.066
   0.25

   0.4815
r2= 0.434
   0.75

   0.0185
r3= 0.934
   0.75

   0.5185
r4= 0.566
   0.25

moments (symbol, \q, \f)

   M
m1= 1.5708
   0.66964

   M
m2= 1.5708
   5.61355

   M
m3= 1.5708
   0.66964

   M
m4= 1.5708
   5.61355

MAGN SPACE GROUP: P n' m' a
SEARCH FACTS:
entry: 0.352
magnetic group: P n' m' a
BNS: 62.446
parent: 62 P b n m
k: 0 0 0
experiment: NPD
formula: Tb Fe O3
transition: 8.4
T: 4.2
moment: Fe1 0 0 4.8
moment: Tb1 2.4 1.9 0
doi: 10.1016/0038-1098(67)90276-1
