Formula: Tm Mn3 O6  magnetic phase
28<T<74K ferri coll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevB.99.104424

MAG PARM:
atom moment (\mB)
Mn1 1.957
Mn2 3.1
Mn3 1.89
Mn4 1.58

MAGN STR DESCR:
Mn1
positions

   0.25
r1= 0.75
   0.2773

   0.75
r2= 0.25
   0.7227

moments (symbol, \q, \f)

   M
m1= 0
   0

   M
m2= 0
   0

Mn2
positions

   0.25
r1= 0.75
   0.7625

   0.75
r2= 0.25
   0.2375

moments (symbol, \q, \f)

   M
m1= 3.14159
   0

   M
m2= 3.14159
   0

Mn3
positions

   0
r1= 0
   0

   0.5
r2= 0.5
   0

   0.5
r3= 0
   0

   0
r4= 0.5
   0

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

Mn4
positions

   0
r1= 0
   0.5

   0.5
r2= 0.5
   0.5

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
m2= 0
   0

   M
m3= 0
   0

   M
m4= 0
   0

MAGN SPACE GROUP: P m' m' n
SEARCH FACTS:
entry: 0.232
magnetic group: P m' m' n
BNS: 59.409
parent: 59 P m m n
k: 0 0 0
experiment: NPD
formula: Tm Mn3 O6
transition: 74
T: 40
moment: Mn1 0 0 1.957
moment: Mn2 0 0 -3.1
moment: Mn3 0 0 1.89
moment: Mn4 0 0 1.58
doi: 10.1103/PhysRevB.99.104424
