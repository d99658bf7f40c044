Formula: Mn2 Ge O4  magnetic phase
17<T<47K antiferro noncoll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevLett.108.077204

MAG PARM:
atom moment (\mB)
Mn1 3.0265
Mn2 4.5

MAGN STR DESCR:
Mn1
positions

   0
r1= 0
   0

   0.5
r2= 0
   0.5

   0.5
r3= 0.5
   0.5

   0
r4= 0.5
   0

moments (symbol, \q, \f)

   M
m1= 1.5708
   0.13255

   M
m2= 1.5708
   3.27414

   M
m3= 1.5708
   3.00904

   M
m4= 1.5708
   6.15063

Mn2
positions

   0.2794
r1= 0.25
   0.9906

   0.2206
r2= 0.75
   0.4906

   0.7206
r3= 0.75
   0.0094

   0.7794
r4= 0.25
   0.5094

moments (symbol, \q, \f)

   M
m1= 1.5708
   0

   M
m2= 1.5708
   3.14159

   M
m3= 1.5708
   0

   M
m4= 1.5708
   3.14159

MAGN SPACE GROUP: P n' m' a
SEARCH FACTS:
entry: 0.101
magnetic group: P n' m' a
BNS: 62.446
parent: 62 P n m a
k: 0 0 0
experiment: NSD
formula: Mn2 Ge O4
transition: 47
T: 20
moment: Mn1 3 0.4 0
moment: Mn2 4.5 0 0
doi: 10.1103/PhysRevLett.108.077204
