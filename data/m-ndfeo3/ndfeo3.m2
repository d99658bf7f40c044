Formula: Nd Fe O3  magnetic phase
180<T<760K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1088/0953-8984/17/29/002

MAG PARM:
atom moment (\mB)
Fe1 3.84

MAGN STR DESCR:
Fe1
positions

   0.5
r1= 0
   0

   0.5
r2= 0
   0.5

   0
r3= 0.5
   0.5

   0
r4= 0.5
   0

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

MAGN SPACE GROUP: P n' m a'
SEARCH FACTS:
entry: 0.336
magnetic group: P n' m a'
BNS: 62.448
parent: 62 P n m a
k: 0 0 0
experiment: NPD
formula: Nd Fe O3
transition: 760
T: 290
moment: Fe1 3.84 0 0
doi: 10.1088/0953-8984/17/29/002
