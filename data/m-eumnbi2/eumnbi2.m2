Formula: Eu Mn Bi2  magnetic phase
19<T<315K antiferro coll
moment size unknown
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevB.101.174411

MAG PARM:
atom moment (\mB)
Mn1 3.4

MAGN STR DESCR:
Mn1
positions

   0
r1= 0.5
   0.25

   0
r2= 0.5
   0.75

   0.5
r3= 0
   0.75

   0.5
r4= 0
   0.25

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

MAGN SPACE GROUP: I 4'/m' m' m
SEARCH FACTS:
entry: 0.426
magnetic group: I 4'/m' m' m
BNS: 139.536
parent: 139 I 4/m m m
k: 0 0 0
experiment: NSD
formula: Eu Mn Bi2
transition: 315
T: 25
moment: Mn1 0 0 3.4
doi: 10.1103/PhysRevB.101.174411
