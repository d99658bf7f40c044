Formula: Mn Pt Ga  magnetic phase
186<T<236K ferro coll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevMaterials.4.044405

MAG PARM:
atom moment (\mB)
Mn1 3.1

MAGN STR DESCR:
Mn1
positions

   0
r1= 0
   0

   0
r2= 0
   0.5

   0.5
r3= 0.5
   0

   0.5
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

MAGN SPACE GROUP: C m' c' m
SEARCH FACTS:
entry: 0.395
magnetic group: C m' c' m
BNS: 63.462
parent: 194 P 63/m m c
k: 0 0 0
experiment: NPD
formula: Mn Pt Ga
transition: 236
T: 200
moment: Mn1 0 0 3.1
doi: 10.1103/PhysRevMaterials.4.044405
