Formula: F5 Fe2 H4 O2  magnetic phase
26<T<48K ferri noncoll
\q, \f: x along a, y in the ab plane

doi:10.1088/0022-3719/19/8/007

MAG PARM:
atom moment (\mB)
Fe1 3.8666
Fe2 2.8

MAGN STR DESCR:
Fe1
positions

   0
r1= 0
   0

   0.5
r2= 0
   0.5

   0.5
r3= 0.5
   0.5

   0
r4= 0.5
   0

moments (symbol, \q, \f)

   M
m1= 1.99742
   4.71239

   M
m2= 1.14417
   4.71239

   M
m3= 1.99742
   4.71239

   M
m4= 1.14417
   4.71239

Fe2
positions

   0.25
r1= 0.25
   0.25

   0.75
r2= 0.25
   0.25

   0.75
r3= 0.75
   0.75

   0.25
r4= 0.75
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

MAGN SPACE GROUP: I m m' a'
SEARCH FACTS:
entry: 0.583
magnetic group: I m m' a'
BNS: 74.559
parent: 74 I m m a
k: 0 0 0
experiment: NPD
formula: F5 Fe2 H4 O2
transition: 48
T: 30
moment: Fe1 0 -3.52 -1.6
moment: Fe2 0 2.8 0
doi: 10.1088/0022-3719/19/8/007
