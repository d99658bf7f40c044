Formula: Fe Sn2  magnetic phase
93<T<378K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1088/0305-4608/15/2/016

MAG PARM:
atom moment (\mB)
Fe1 1.15

MAGN STR DESCR:
Fe1
positions

   0
r1= 0
   0.25

   0.5
r2= 0.5
   0.75

   0
r3= 0
   0.75

   0.5
r4= 0.5
   0.25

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

MAGN SPACE GROUP: PI b c n
SEARCH FACTS:
entry: 1.556
magnetic group: PI b c n
BNS: 60.432
parent: 140 I 4/m c m
k: 1 0 0
experiment: NPD
formula: Fe Sn2
transition: 378
T: 300
moment: Fe1 1.15 0 0
doi: 10.1088/0305-4608/15/2/016
