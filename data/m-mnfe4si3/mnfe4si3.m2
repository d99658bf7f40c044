Formula: Mn Fe4 Si3  magnetic phase
260<T<302K ferro coll
\q, \f: x along a, y in the ab plane

doi:10.1016/j.jssc.2014.05.001

MAG PARM:
atom moment (\mB)
Mn2 1.4
Fe2 1.4

MAGN STR DESCR:
Mn2
positions

   0.24269
r1= 0
   0.25

   0.24269
r2= 0.24269
   0.75

   0
r3= 0.24269
   0.25

   0.75731
r4= 0
   0.75

   0.75731
r5= 0.75731
   0.25

   0
r6= 0.75731
   0.75

moments (symbol, \q, \f)

   M
m1= 0
   0

   M
m2= 0
   0

   M
m3= 0
   0

   M
m4= 0
   0

   M
m5= 0
   0

   M
m6= 0
   0

Fe2
positions

   0.24269
r1= 0
   0.25

   0.24269
r2= 0.24269
   0.75

   0
r3= 0.24269
   0.25

   0.75731
r4= 0
   0.75

   0.75731
r5= 0.75731
   0.25

   0
r6= 0.75731
   0.75

moments (symbol, \q, \f)

   M
m1= 0
   0

   M
m2= 0
   0

   M
m3= 0
   0

   M
m4= 0
   0

   M
m5= 0
   0

   M
m6= 0
   0

MAGN SPACE GROUP: P 63/m c' m'
SEARCH FACTS:
entry: 0.673
magnetic group: P 63/m c' m'
BNS: 193.260
parent: 193 P 63/m c m
k: 0 0 0
experiment: NPD
formula: Mn Fe4 Si3
transition: 302
T: 270
moment: Mn2 0 0 1.4
moment: Fe2 0 0 1.4
doi: 10.1016/j.jssc.2014.05.001
