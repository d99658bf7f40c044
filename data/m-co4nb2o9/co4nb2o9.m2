Formula: Co4 Nb2 O9  magnetic phase
27<T<30K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1016/0022-3697(61)90103-2

MAG PARM:
atom moment (\mB)
Co1 3
Co2 3

MAGN STR DESCR:
Co1
positions

   0.3333
r1= 0.6667
   0.19304

   0.6666
r2= 0.3333
   0.30696

   0.6667
r3= 0.3333
   0.80696

   0.3334
r4= 0.6667
   0.69304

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

Co2
positions

   0.3333
r1= 0.6667
   0.98623

   0.6666
r2= 0.3333
   0.51377

   0.6667
r3= 0.3333
   0.01377

   0.3334
r4= 0.6667
   0.48623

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

MAGN SPACE GROUP: P -3'c' 1
SEARCH FACTS:
entry: 0.111
magnetic group: P -3'c' 1
BNS: 165.94
parent: 165 P -3 c 1
k: 0 0 0
formula: Co4 Nb2 O9
transition: 30
moment: Co1 0 0 3
moment: Co2 0 0 3
doi: 10.1016/0022-3697(61)90103-2
