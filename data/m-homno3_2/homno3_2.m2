Formula: Ho Mn O3  magnetic phase
40<T<70K antiferro noncoll
\q, \f: x along a, y in the ab plane

doi:10.1088/0953-8984/18/44/008

MAG PARM:
atom moment (\mB)
Ho2 0.27
Mn1 2.4595

MAGN STR DESCR:
Ho2
positions

   0.33333
r1= 0.66667
   0.2353

   0.66667
r2= 0.33333
   0.2353

   0.66667
r3= 0.33333
   0.7353

   0.33333
r4= 0.66667
   0.7353

moments (symbol, \q, \f)

   M
m1= 0
   0

   M
m2= 3.14159
   0

   M
m3= 3.14159
   0

   M
m4= 0
   0

Mn1
positions

   0.3337
r1= 0
   0

   0
r2= 0.3337
   0

   0.6663
r3= 0.6663
   0

   0.3337
r4= 0.3337
   0.5

   0.6663
r5= 0
   0.5

   0
r6= 0.6663
   0.5

moments (symbol, \q, \f)

   M
m1= 1.5708
   1.5708

   M
m2= 1.5708
   3.66519

   M
m3= 1.5708
   5.75959

   M
m4= 1.5708
   5.75959

   M
m5= 1.5708
   1.5708

   M
m6= 1.5708
   3.66519

MAGN SPACE GROUP: P 63'c' m
SEARCH FACTS:
entry: 0.42
magnetic group: P 63'c' m
BNS: 185.199
parent: 185 P 63 c m
k: 0 0 0
formula: Ho Mn O3
transition: 70
T: 50
moment: Ho2 0 0 0.27
moment: Mn1 1.42 2.84 0
doi: 10.1088/0953-8984/18/44/008
