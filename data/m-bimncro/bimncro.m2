Formula: Bi1 Mn3 Cr4 O12
48<T<125K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1002/adma.201703435

MAG PARM:
atom moment (\mB)
Cr1 1.1951
Cr2 1.1951

MAGN STR DESCR:
Cr1
positions

   0.25
r1= 0.25
   0.25

   0.75
r2= 0.75
   0.75

moments (symbol, \q, \f)

   M
m1= 2.18628
   3.92699

   M
m2= 0.95532
   0.7854

Cr2
positions

   0.75
r1= 0.75
   0.25

   0.25
r2= 0.75
   0.75

   0.75
r3= 0.25
   0.75

   0.25
r4= 0.25
   0.75

   0.75
r5= 0.25
   0.25

   0.25
r6= 0.75
   0.25

moments (symbol, \q, \f)

   M
m1= 2.18628
   3.92699

   M
m2= 2.18628
   3.92699

   M
m3= 2.18628
   3.92699

   M
m4= 0.95532
   0.7854

   M
m5= 0.95532
   0.7854

   M
m6= 0.95532
   0.7854

MAGN SPACE GROUP: RI -3
SEARCH FACTS:
entry: 1.795
magnetic group: RI -3
BNS: 148.20
parent: 204 I m -3
k: 1 1 1
experiment: NPD
formula: Bi1 Mn3 Cr4 O12
transition: 125
T: 110
moment: Cr1 -0.69 -0.69 -0.69
moment: Cr2 -0.69 -0.69 -0.69
doi: 10.1002/adma.201703435
