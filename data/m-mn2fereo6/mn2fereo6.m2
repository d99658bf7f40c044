Formula: Mn2 Fe Re O6  magnetic phase
75<T<520K ferri coll
\q, \f: x along a, y in the ab plane

doi:10.1002/anie.201506540

MAG PARM:
atom moment (\mB)
Fe1 3.48
Re1 0.48

MAGN STR DESCR:
Fe1
positions

   0.5
r1= 0
   0.5

   0
r2= 0.5
   0

moments (symbol, \q, \f)

   M
m1= 0.00017
   0

   M
m2= 0.00017
   0

Re1
positions

   0.5
r1= 0
   0

   0
r2= 0.5
   0.5

moments (symbol, \q, \f)

   M
m1= 3.14142
   3.14159

   M
m2= 3.14142
   3.14159

MAGN SPACE GROUP: P 21'/c'
SEARCH FACTS:
entry: 0.541
magnetic group: P 21'/c'
BNS: 14.79
parent: 14 P 21/c
k: 0 0 0
experiment: NPD
formula: Mn2 Fe Re O6
transition: 520
T: 300
moment: Fe1 0 0 3.48
moment: Re1 0 0 -0.48
doi: 10.1002/anie.201506540
