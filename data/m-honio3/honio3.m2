Formula: Ho Ni O3  magnetic phase
3<T<145K antiferro noncoll
\q, \f: x along a, y in the ab plane

doi:10.1103/physrevb.64.144417

MAG PARM:
atom moment (\mB)
Ni1 1.4202
Ni2 0.5319

MAGN STR DESCR:
Ni1
positions

   0.25
r1= 0
   0

   0.5
r2= 0.5
   0.25

   0.75
r3= 0
   0.5

   0
r4= 0.5
   0.75

   0.75
r5= 0
   0

   0
r6= 0.5
   0.25

   0.25
r7= 0
   0.5

   0.5
r8= 0.5
   0.75

moments (symbol, \q, \f)

   M
m1= 0.68485
   0

   M
m2= 2.45674
   3.14159

   M
m3= 0.68485
   0

   M
m4= 2.45674
   3.14159

   M
m5= 2.45674
   3.14159

   M
m6= 0.68485
   0

   M
m7= 2.45674
   3.14159

   M
m8= 0.68485
   0

Ni2
positions

   0.25
r1= 0
   0.25

   0.5
r2= 0.5
   0

   0.75
r3= 0
   0.75

   0
r4= 0.5
   0.5

   0.75
r5= 0
   0.25

   0
r6= 0.5
   0

   0.25
r7= 0
   0.75

   0.5
r8= 0.5
   0.5

moments (symbol, \q, \f)

   M
m1= 2.42193
   0

   M
m2= 0.71966
   3.14159

   M
m3= 2.42193
   0

   M
m4= 0.71966
   3.14159

   M
m5= 0.71966
   3.14159

   M
m6= 2.42193
   0

   M
m7= 0.71966
   3.14159

   M
m8= 2.42193
   0

MAGN SPACE GROUP: Pa 21
SEARCH FACTS:
entry: 1.48
magnetic group: Pa 21
BNS: 4.10
parent: 14 P 21/n
k: 1/2 0 1/2
experiment: NPD
formula: Ho Ni O3
transition: 145
T: 10
moment: Ni1 0.9 0 1.1
moment: Ni2 0.35 0 -0.4
doi: 10.1103/physrevb.64.144417
