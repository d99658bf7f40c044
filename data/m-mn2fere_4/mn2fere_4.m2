Formula: Mn2 Fe Re O6  magnetic phase
75<T<520K ferri coll
\q, \f: x along a, y in the ab plane

doi:10.1002/anie.201506456

MAG PARM:
atom moment (\mB)
Fe1 3.6059
Re2 0.1584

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
m1= 0.78531
   0

   M
m2= 0.78531
   0

Re2
positions

   0.5
r1= 0
   0

   0
r2= 0.5
   0.5

moments (symbol, \q, \f)

   M
m1= 2.35628
   3.14159

   M
m2= 2.35628
   3.14159

MAGN SPACE GROUP: P 21'/c'
SEARCH FACTS:
entry: 0.546
magnetic group: P 21'/c'
BNS: 14.79
parent: 14 P 21/c
k: 0 0 0
experiment: NPD
formula: Mn2 Fe Re O6
transition: 520
T: 300
moment: Fe1 2.55 0 2.55
moment: Re2 -0.112 0 -0.112
doi: 10.1002/anie.201506456
