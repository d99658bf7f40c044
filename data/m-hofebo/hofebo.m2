Formula: Ho Fe3 B4 O12  magnetic phase
5<T<37K antiferro noncoll
\q, \f: x along a, y in the ab plane

doi:10.1088/0953-8984/20/36/365209

MAG PARM:
atom moment (\mB)
Ho1 4.7
Ho2 4.7
Ho3 4.7
Fe1 4.2
Fe2 4.2
Fe3 4.2
Fe4 4.7885
Fe5 4.7885
Fe6 4.7885
Fe7 4.7885
Fe8 4.7885
Fe9 4.7885

MAGN STR DESCR:
Ho1
positions

   0.3356
r1= 0
   0.16667

   0.3356
r2= 0
   0.66667

moments (symbol, \q, \f)

   M
m1= 1.5708
   0

   M
m2= 1.5708
   3.14159

Ho2
positions

   0
r1= 0.3356
   0.33333

   0
r2= 0.3356
   0.83333

moments (symbol, \q, \f)

   M
m1= 1.5708
   3.14159

   M
m2= 1.5708
   0

Ho3
positions

   0.6644
r1= 0.6644
   0

   0.6644
r2= 0.6644
   0.5

moments (symbol, \q, \f)

   M
m1= 1.5708
   3.14159

   M
m2= 1.5708
   0

Fe1
positions

   0.8838
r1= 0
   0.16667

   0.8838
r2= 0
   0.66667

moments (symbol, \q, \f)

   M
m1= 1.5708
   3.14159

   M
m2= 1.5708
   0

Fe2
positions

   0
r1= 0.8838
   0.33333

   0
r2= 0.8838
   0.83333

moments (symbol, \q, \f)

   M
m1= 1.5708
   0

   M
m2= 1.5708
   3.14159

Fe3
positions

   0.1162
r1= 0.1162
   0

   0.1162
r2= 0.1162
   0.5

moments (symbol, \q, \f)

   M
m1= 1.5708
   0

   M
m2= 1.5708
   3.14159

Fe4
positions

   0.7873
r1= 0.4496
   0.17265

   0.7873
r2= 0.4496
   0.67265

moments (symbol, \q, \f)

   M
m1= 2.07181
   3.14159

   M
m2= 1.06978
   0

Fe5
positions

   0.5504
r1= 0.3377
   0.33932

   0.5504
r2= 0.3377
   0.83932

moments (symbol, \q, \f)

   M
m1= 1.06978
   0

   M
m2= 2.07181
   3.14159

Fe6
positions

   0.6623
r1= 0.2127
   0.50598

   0.6623
r2= 0.2127
   0.00598

moments (symbol, \q, \f)

   M
m1= 2.07181
   3.14159

   M
m2= 1.06978
   0

Fe7
positions

   0.4496
r1= 0.7873
   0.82735

   0.4496
r2= 0.7873
   0.32735

moments (symbol, \q, \f)

   M
m1= 2.07181
   3.14159

   M
m2= 1.06978
   0

Fe8
positions

   0.3377
r1= 0.5504
   0.16068

   0.3377
r2= 0.5504
   0.66068

moments (symbol, \q, \f)

   M
m1= 2.07181
   3.14159

   M
m2= 1.06978
   0

Fe9
positions

   0.2127
r1= 0.6623
   0.99402

   0.2127
r2= 0.6623
   0.49402

moments (symbol, \q, \f)

   M
m1= 1.06978
   0

   M
m2= 2.07181
   3.14159

MAGN SPACE GROUP: PS 1
SEARCH FACTS:
entry: 1.93
magnetic group: PS 1
BNS: 1.3
parent: 152 P 31 2 1
k: 0 0 1/2
experiment: NPD
formula: Ho Fe3 B4 O12
transition: 37
T: 6
moment: Ho1 4.7 0 0
moment: Ho2 -4.7 0 0
moment: Ho3 -4.7 0 0
moment: Fe1 -4.2 0 0
moment: Fe2 4.2 0 0
moment: Fe3 4.2 0 0
moment: Fe4 -4.2 0 -2.3
moment: Fe5 4.2 0 2.3
moment: Fe6 -4.2 0 -2.3
moment: Fe7 -4.2 0 -2.3
moment: Fe8 -4.2 0 -2.3
moment: Fe9 4.2 0 2.3
doi: 10.1088/0953-8984/20/36/365209
