Formula: Nd5 Pb3  magnetic phase
8<T<44K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1088/1361-648X/aaaf3e

MAG PARM:
atom moment (\mB)
Nd1 2.7
Nd3 2.1

MAGN STR DESCR:
Nd1
positions

   0.16667
r1= 0.66667
   0

   0.33333
r2= 0.33333
   0.5

   0.83333
r3= 0.33333
   0.5

   0.66667
r4= 0.66667
   0

   0.83333
r5= 0.33333
   0

   0.66667
r6= 0.66667
   0.5

   0.16667
r7= 0.66667
   0.5

   0.33333
r8= 0.33333
   0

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

   M
m5= 0
   0

   M
m6= 3.14159
   0

   M
m7= 0
   0

   M
m8= 3.14159
   0

Nd3
positions

   0
r1= 0.2313
   0.25

   0.5
r2= 0.2313
   0.25

   0
r3= 0.7687
   0.75

   0.5
r4= 0.7687
   0.75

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

MAGN SPACE GROUP: PB n m a
SEARCH FACTS:
entry: 1.402
magnetic group: PB n m a
BNS: 62.454
parent: 193 P 63/m c m
k: 1/2 0 0
experiment: NSD
formula: Nd5 Pb3
transition: 44
T: 25
moment: Nd1 0 0 2.7
moment: Nd3 0 0 2.1
doi: 10.1088/1361-648X/aaaf3e
