Formula: Nd Mn0.8 Fe0.2 O3
13<T<59K ferri noncoll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevB.96.134430

MAG PARM:
atom moment (\mB)
Nd1 0.7
Mn1 3.1762

MAGN STR DESCR:
Nd1
positions

   0.064
r1= 0.25
   0.973

   0.936
r2= 0.75
   0.027

   0.564
r3= 0.25
   0.527

   0.436
r4= 0.75
   0.473

moments (symbol, \q, \f)

   M
m1= 1.5708
   1.5708

   M
m2= 1.5708
   1.5708

   M
m3= 1.5708
   1.5708

   M
m4= 1.5708
   1.5708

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
m1= 1.2835
   3.44154

   M
m2= 1.85809
   5.98324

   M
m3= 1.2835
   5.98324

   M
m4= 1.85809
   3.44154

MAGN SPACE GROUP: P n' m a'
SEARCH FACTS:
entry: 0.660
magnetic group: P n' m a'
BNS: 62.448
parent: 62 P n m a
k: 0 0 0
experiment: NPD
formula: Nd Mn0.8 Fe0.2 O3
transition: 59
T: 20
moment: Nd1 0 0.7 0
moment: Mn1 -2.91 -0.9 0.9
doi: 10.1103/PhysRevB.96.134430
