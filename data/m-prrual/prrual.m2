Formula: Pr3 Ru4 Al12  magnetic phase
7<T<39K ferro coll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevB.97.014431

MAG PARM:
atom moment (\mB)
Pr1 3.1
Pr2 1.4

MAGN STR DESCR:
Pr1
positions

   0.19165
r1= 0.3833
   0.25

   0.80835
r2= 0.6167
   0.75

moments (symbol, \q, \f)

   M
m1= 0
   0

   M
m2= 0
   0

Pr2
positions

   0.6167
r1= 0.80835
   0.25

   0.3833
r2= 0.19165
   0.75

   0.80835
r3= 0.19165
   0.75

   0.19165
r4= 0.80835
   0.25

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
entry: 0.173
magnetic group: C m' c' m
BNS: 63.462
parent: 194 P 63/m m c
k: 0 0 0
formula: Pr3 Ru4 Al12
transition: 39
T: 10
moment: Pr1 0 0 3.1
moment: Pr2 0 0 1.4
doi: 10.1103/PhysRevB.97.014431
