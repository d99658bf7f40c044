Formula: Y Ba Mn2 O5.5  magnetic phase
120<T<155K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1021/cm048119k

MAG PARM:
atom moment (\mB)
Mn1 2.7295
Mn2 2.7295

MAGN STR DESCR:
Mn1
positions

   0
r1= 0.75
   0.8856

   0
r2= 0.75
   0.1144

   0
r3= 0.25
   0.1144

   0
r4= 0.25
   0.8856

   0.5
r5= 0.25
   0.3856

   0.5
r6= 0.25
   0.6144

   0.5
r7= 0.75
   0.6144

   0.5
r8= 0.75
   0.3856

moments (symbol, \q, \f)

   M
m1= 1.07437
   0

   M
m2= 2.06722
   3.14159

   M
m3= 1.07437
   0

   M
m4= 2.06722
   3.14159

   M
m5= 1.07437
   0

   M
m6= 2.06722
   3.14159

   M
m7= 1.07437
   0

   M
m8= 2.06722
   3.14159

Mn2
positions

   0
r1= 0.75
   0.6233

   0
r2= 0.75
   0.3767

   0
r3= 0.25
   0.3767

   0
r4= 0.25
   0.6233

   0.5
r5= 0.25
   0.1233

   0.5
r6= 0.25
   0.8767

   0.5
r7= 0.75
   0.8767

   0.5
r8= 0.75
   0.1233

moments (symbol, \q, \f)

   M
m1= 1.07437
   0

   M
m2= 2.06722
   3.14159

   M
m3= 1.07437
   0

   M
m4= 2.06722
   3.14159

   M
m5= 1.07437
   0

   M
m6= 2.06722
   3.14159

   M
m7= 1.07437
   0

   M
m8= 2.06722
   3.14159

MAGN SPACE GROUP: C 2/m
SEARCH FACTS:
entry: 0.99
magnetic group: C 2/m
BNS: 12.58
parent: 72 I c a m
k: 0 0 0
experiment: NPD
formula: Y Ba Mn2 O5.5
transition: 155
T: 133
moment: Mn1 2.4 0 1.3
moment: Mn2 2.4 0 1.3
doi: 10.1021/cm048119k
