Formula: Fe2 O3  magnetic phase
500<T<850K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1021/acs.chemmater.7b03417

MAG PARM:
atom moment (\mB)
Fe1 3.1
Fe2 3.1
Fe3 0.9
Fe4 0.9

MAGN STR DESCR:
Fe1
positions

   0.1928
r1= 0.1499
   0.5813

   0.3072
r2= 0.6499
   0.0813

   0.8072
r3= 0.8501
   0.0813

   0.6928
r4= 0.3501
   0.5813

moments (symbol, \q, \f)

   M
m1= 1.5708
   0

   M
m2= 1.5708
   0

   M
m3= 1.5708
   0

   M
m4= 1.5708
   0

Fe2
positions

   0.6823
r1= 0.0314
   0.7918

   0.8177
r2= 0.5314
   0.2918

   0.3177
r3= 0.9686
   0.2918

   0.1823
r4= 0.4686
   0.7918

moments (symbol, \q, \f)

   M
m1= 1.5708
   3.14159

   M
m2= 1.5708
   3.14159

   M
m3= 1.5708
   3.14159

   M
m4= 1.5708
   3.14159

Fe3
positions

   0.8105
r1= 0.1583
   0.3079

   0.6895
r2= 0.6583
   0.8079

   0.1895
r3= 0.8417
   0.8079

   0.3105
r4= 0.3417
   0.3079

moments (symbol, \q, \f)

   M
m1= 1.5708
   3.14159

   M
m2= 1.5708
   3.14159

   M
m3= 1.5708
   3.14159

   M
m4= 1.5708
   3.14159

Fe4
positions

   0.1819
r1= 0.1542
   0

   0.3181
r2= 0.6542
   0.5

   0.8181
r3= 0.8458
   0.5

   0.6819
r4= 0.3458
   0

moments (symbol, \q, \f)

   M
m1= 1.5708
   0

   M
m2= 1.5708
   0

   M
m3= 1.5708
   0

   M
m4= 1.5708
   0

MAGN SPACE GROUP: P n a' 21'
SEARCH FACTS:
entry: 0.299
magnetic group: P n a' 21'
BNS: 33.147
parent: 33 P n a 21
k: 0 0 0
experiment: NPD
formula: Fe2 O3
transition: 850
T: 510
moment: Fe1 3.1 0 0
moment: Fe2 -3.1 0 0
moment: Fe3 -0.9 0 0
moment: Fe4 0.9 0 0
doi: 10.1021/acs.chemmater.7b03417
