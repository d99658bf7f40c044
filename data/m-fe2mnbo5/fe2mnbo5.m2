Formula: Fe2 Mn B O5  magnetic phase
30<T<90K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevB.101.094418

MAG PARM:
atom moment (\mB)
Fe2 2.5
Fe4 1.8

MAGN STR DESCR:
Fe2
positions

   0
r1= 0.5
   0.25

   0.5
r2= 0
   0.75

   0
r3= 0.5
   0.75

   0.5
r4= 0
   0.25

moments (symbol, \q, \f)

   M
m1= 1.5708
   1.5708

   M
m2= 1.5708
   1.5708

   M
m3= 1.5708
   4.71239

   M
m4= 1.5708
   4.71239

Fe4
positions

   0.7411
r1= 0.3863
   0.25

   0.7589
r2= 0.8863
   0.75

   0.2589
r3= 0.6137
   0.75

   0.2411
r4= 0.1137
   0.25

   0.2589
r5= 0.6137
   0.25

   0.2411
r6= 0.1137
   0.75

   0.7411
r7= 0.3863
   0.75

   0.7589
r8= 0.8863
   0.25

moments (symbol, \q, \f)

   M
m1= 1.5708
   1.5708

   M
m2= 1.5708
   1.5708

   M
m3= 1.5708
   4.71239

   M
m4= 1.5708
   4.71239

   M
m5= 1.5708
   1.5708

   M
m6= 1.5708
   1.5708

   M
m7= 1.5708
   4.71239

   M
m8= 1.5708
   4.71239

MAGN SPACE GROUP: Pb n m a
SEARCH FACTS:
entry: 1.391
magnetic group: Pb n m a
BNS: 62.451
parent: 55 P b a m
k: 0 0 1/2
experiment: NPD
formula: Fe2 Mn B O5
transition: 90
T: 70
moment: Fe2 0 2.5 0
moment: Fe4 0 1.8 0
doi: 10.1103/PhysRevB.101.094418
