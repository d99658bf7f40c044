Formula: Nd1 Ga1  magnetic phase
20<T<42K ferro coll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevB.109.134434

MAG PARM:
atom moment (\mB)
Nd1 2.5

MAGN STR DESCR:
Nd1
positions

   0
r1= 0.35806
   0.25

   0
r2= 0.64194
   0.75

   0.5
r3= 0.85806
   0.25

   0.5
r4= 0.14194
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

MAGN SPACE GROUP: C m' c' m
SEARCH FACTS:
entry: 0.1097
magnetic group: C m' c' m
BNS: 63.462
parent: 63 C m c m
k: 0 0 0
experiment: NPD
formula: Nd1 Ga1
transition: 42
T: 30
moment: Nd1 0 0 2.5
doi: 10.1103/PhysRevB.109.134434
