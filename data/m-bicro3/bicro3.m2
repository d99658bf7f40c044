Formula: Bi Cr O3  magnetic phase
80<T<114K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1016/j.solidstatesciences.2008.
  12.004

MAG PARM:
atom moment (\mB)
Cr1 2.04
Cr2 2.04

MAGN STR DESCR:
Cr1
positions

   0.25
r1= 0.25
   0.5

   0.75
r2= 0.25
   0

   0.75
r3= 0.75
   0.5

   0.25
r4= 0.75
   0

moments (symbol, \q, \f)

   M
m1= 1.5708
   4.71239

   M
m2= 1.5708
   4.71239

   M
m3= 1.5708
   4.71239

   M
m4= 1.5708
   4.71239

Cr2
positions

   0
r1= 0.763
   0.25

   0
r2= 0.237
   0.75

   0.5
r3= 0.263
   0.25

   0.5
r4= 0.737
   0.75

moments (symbol, \q, \f)

   M
m1= 1.5708
   1.5708

   M
m2= 1.5708
   1.5708

   M
m3= 1.5708
   1.5708

   M
m4= 1.5708
   1.5708

MAGN SPACE GROUP: C 2/c
SEARCH FACTS:
entry: 0.138
magnetic group: C 2/c
BNS: 15.85
parent: 15 C 2/c
k: 0 0 0
experiment: NPD
formula: Bi Cr O3
transition: 114
T: 90
moment: Cr1 0 -2.04 0
moment: Cr2 0 2.04 0
doi: 10.1016/j.solidstatesciences.2008.12.004
