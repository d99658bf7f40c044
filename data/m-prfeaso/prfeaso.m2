Formula: Pr Fe As O  magnetic phase
14<T<85K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevB.78.140503

MAG PARM:
atom moment (\mB)
Fe1 0.35

MAGN STR DESCR:
Fe1
positions

   0.25
r1= 0
   0.5

   0.75
r2= 0.5
   0.5

   0.25
r3= 0.5
   0.5

   0.75
r4= 0
   0.5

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

MAGN SPACE GROUP: PB c c a
SEARCH FACTS:
entry: 1.585
magnetic group: PB c c a
BNS: 54.350
parent: 67 C m m e
k: 1 0 0
experiment: NPD
formula: Pr Fe As O
transition: 85
T: 30
moment: Fe1 0.35 0 0
doi: 10.1103/PhysRevB.78.140503
