Formula: Mn2 Fe0.8 Mo1.2 O6
45<T<194K ferri coll
\q, \f: x along a, y in the ab plane

doi:10.1021/acs.chemmater.8b00250

MAG PARM:
atom moment (\mB)
Fe1 2.5
Mo1 1.1
Mo2 2.5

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
m1= 1.5708
   1.5708

   M
m2= 1.5708
   1.5708

Mo1
positions

   0.5
r1= 0
   0

   0
r2= 0.5
   0.5

moments (symbol, \q, \f)

   M
m1= 1.5708
   4.71239

   M
m2= 1.5708
   4.71239

Mo2
positions

   0.5
r1= 0
   0.5

   0
r2= 0.5
   0

moments (symbol, \q, \f)

   M
m1= 1.5708
   1.5708

   M
m2= 1.5708
   1.5708

MAGN SPACE GROUP: P 21/c
SEARCH FACTS:
entry: 0.539
magnetic group: P 21/c
BNS: 14.75
parent: 14 P 21/n
k: 0 0 0
experiment: NPD
formula: Mn2 Fe0.8 Mo1.2 O6
transition: 194
T: 60
moment: Fe1 0 2.5 0
moment: Mo1 0 -1.1 0
moment: Mo2 0 2.5 0
doi: 10.1021/acs.chemmater.8b00250
