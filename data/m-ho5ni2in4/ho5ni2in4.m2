Formula: Ho5 Ni2 In4  magnetic phase
20<T<31K antiferro noncoll
\q, \f: x along a, y in the ab plane

doi:10.1088/0953-8984/27/47/476001

MAG PARM:
atom moment (\mB)
Ho1 5.4708
Ho3 2.2825

MAGN STR DESCR:
Ho1
positions

   0
r1= 0
   0

   0.5
r2= 0.5
   0

moments (symbol, \q, \f)

   M
m1= 2.82562
   3.14159

   M
m2= 0.31597
   0

Ho3
positions

   0.415
r1= 0.1202
   0

   0.085
r2= 0.6202
   0

   0.585
r3= 0.8798
   0

   0.915
r4= 0.3798
   0

moments (symbol, \q, \f)

   M
m1= 0.50284
   0

   M
m2= 2.63875
   3.14159

   M
m3= 0.50284
   0

   M
m4= 2.63875
   3.14159

MAGN SPACE GROUP: P 21/c
SEARCH FACTS:
entry: 0.912
magnetic group: P 21/c
BNS: 14.75
parent: 55 P b a m
k: 0 0 0
experiment: NPD
formula: Ho5 Ni2 In4
transition: 31
T: 25
moment: Ho1 -1.7 0 -5.2
moment: Ho3 1.1 0 2
doi: 10.1088/0953-8984/27/47/476001
