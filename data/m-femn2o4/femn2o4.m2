Formula: Fe Mn2 O4  magnetic phase
65<T<400K ferri coll
\q, \f: x along a, y in the ab plane

doi:10.1021/acs.chemmater.2c03182

MAG PARM:
atom moment (\mB)
Mn1 3.08
Fe1 3.08
Fe2 1.61
Fe3 1.61
Mn2 1.61
Mn3 1.61

MAGN STR DESCR:
Mn1
positions

   0
r1= 0.75
   0.125

   0
r2= 0.25
   0.875

   0.5
r3= 0.25
   0.625

   0.5
r4= 0.75
   0.375

moments (symbol, \q, \f)

   M
m1= 1.5708
   0

   M
m2= 1.5708
   0

   M
m3= 1.5708
   0

   M
m4= 1.5708
   0

Fe1
positions

   0
r1= 0.75
   0.125

   0
r2= 0.25
   0.875

   0.5
r3= 0.25
   0.625

   0.5
r4= 0.75
   0.375

moments (symbol, \q, \f)

   M
m1= 1.5708
   0

   M
m2= 1.5708
   0

   M
m3= 1.5708
   0

   M
m4= 1.5708
   0

Fe2
positions

   0
r1= 0
   0.5

   0
r2= 0.5
   0.5

   0.5
r3= 0.5
   0

   0.5
r4= 0
   0

moments (symbol, \q, \f)

   M
m1= 1.5708
   3.14159

   M
m2= 1.5708
   3.14159

   M
m3= 1.5708
   3.14159

   M
m4= 1.5708
   3.14159

Fe3
positions

   0.25
r1= 0.75
   0.75

   0.25
r2= 0.25
   0.25

   0.75
r3= 0.25
   0.25

   0.75
r4= 0.75
   0.75

moments (symbol, \q, \f)

   M
m1= 1.5708
   3.14159

   M
m2= 1.5708
   3.14159

   M
m3= 1.5708
   3.14159

   M
m4= 1.5708
   3.14159

Mn2
positions

   0
r1= 0
   0.5

   0
r2= 0.5
   0.5

   0.5
r3= 0.5
   0

   0.5
r4= 0
   0

moments (symbol, \q, \f)

   M
m1= 1.5708
   3.14159

   M
m2= 1.5708
   3.14159

   M
m3= 1.5708
   3.14159

   M
m4= 1.5708
   3.14159

Mn3
positions

   0.25
r1= 0.75
   0.75

   0.25
r2= 0.25
   0.25

   0.75
r3= 0.25
   0.25

   0.75
r4= 0.75
   0.75

moments (symbol, \q, \f)

   M
m1= 1.5708
   3.14159

   M
m2= 1.5708
   3.14159

   M
m3= 1.5708
   3.14159

   M
m4= 1.5708
   3.14159

MAGN SPACE GROUP: I m m' a'
SEARCH FACTS:
entry: 0.1012
magnetic group: I m m' a'
BNS: 74.559
parent: 141 I 41/a m d
k: 0 0 0
experiment: NPD
formula: Fe Mn2 O4
transition: 400
T: 297
moment: Mn1 3.08 0 0
moment: Fe1 3.08 0 0
moment: Fe2 -1.61 0 0
moment: Fe3 -1.61 0 0
moment: Mn2 -1.61 0 0
moment: Mn3 -1.61 0 0
doi: 10.1021/acs.chemmater.2c03182
