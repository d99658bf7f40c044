Formula: F3 Fe  magnetic phase
T unknown antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1016/j.physb.2017.11.082

MAG PARM:
atom moment (\mB)
Fe1 2.6

MAGN STR DESCR:
Fe1
positions

   0
r1= 0
   0

   0.33333
r2= 0.66667
   0.16667

   0.33333
r3= 0.66667
   0.66667

   0.66667
r4= 0.33333
   0.83333

   0.66667
r5= 0.33333
   0.33333

   0
r6= 0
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

   M
m5= 1.5708
   0

   M
m6= 1.5708
   3.14159

MAGN SPACE GROUP: C 2'/c'
SEARCH FACTS:
entry: 0.335
magnetic group: C 2'/c'
BNS: 15.89
parent: 167 R -3 c
k: 0 0 0
experiment: NPD
formula: F3 Fe
moment: Fe1 2.6 0 0
doi: 10.1016/j.physb.2017.11.082
