Formula: Tb2 Mn Ni O6  magnetic phase
70<T<120K ferro noncoll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevB.99.184444

MAG PARM:
atom moment (\mB)
Ni1 1.35
Mn1 2.0337

MAGN STR DESCR:
Ni1
positions

   0.5
r1= 0
   0.5

   0
r2= 0.5
   0

moments (symbol, \q, \f)

   M
m1= 0.42485
   0

   M
m2= 0.42485
   0

Mn1
positions

   0.5
r1= 0
   0

   0
r2= 0.5
   0.5

moments (symbol, \q, \f)

   M
m1= 0.42831
   0

   M
m2= 0.42831
   0

MAGN SPACE GROUP: P 21'/c'
SEARCH FACTS:
entry: 0.271
magnetic group: P 21'/c'
BNS: 14.79
parent: 14 P 21/c
k: 0 0 0
experiment: NPD
formula: Tb2 Mn Ni O6
transition: 120
T: 75
moment: Ni1 0.56 0 1.23
moment: Mn1 0.85 0 1.85
doi: 10.1103/PhysRevB.99.184444
