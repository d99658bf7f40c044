Formula: Ho3 Ge4  magnetic phase
6.6<T<12K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1088/0953-8984/10/29/015

MAG PARM:
atom moment (\mB)
Ho1 5.73

MAGN STR DESCR:
Ho1
positions

   0
r1= 0.3305
   0.098

   0
r2= 0.3305
   0.402

   0
r3= 0.6695
   0.598

   0
r4= 0.6695
   0.902

   0.5
r5= 0.1695
   0.902

   0.5
r6= 0.1695
   0.598

   0.5
r7= 0.8305
   0.402

   0.5
r8= 0.8305
   0.098

moments (symbol, \q, \f)

   M
m1= 3.14159
   0

   M
m2= 0
   0

   M
m3= 3.14159
   0

   M
m4= 0
   0

   M
m5= 3.14159
   0

   M
m6= 0
   0

   M
m7= 3.14159
   0

   M
m8= 0
   0

MAGN SPACE GROUP: PB n n a
SEARCH FACTS:
entry: 1.356
magnetic group: PB n n a
BNS: 52.318
parent: 63 C m c m
k: 0 1 0
experiment: NPD
formula: Ho3 Ge4
transition: 12
T: 10.7
moment: Ho1 0 0 -5.73
doi: 10.1088/0953-8984/10/29/015
