Formula: Tl Fe1.6 Se2  magnetic phase
100<T<500K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevLett.109.077003

MAG PARM:
atom moment (\mB)
Fe1 3.141

MAGN STR DESCR:
Fe1
positions

   0.0922
r1= 0.19627
   0.24668

   0.80373
r2= 0.0922
   0.24668

   0.19627
r3= 0.9078
   0.24668

   0.9078
r4= 0.80373
   0.24668

   0.9078
r5= 0.80373
   0.75332

   0.19627
r6= 0.9078
   0.75332

   0.80373
r7= 0.0922
   0.75332

   0.0922
r8= 0.19627
   0.75332

   0.5922
r9= 0.69627
   0.74668

   0.30373
r10= 0.5922
   0.74668

   0.69627
r11= 0.4078
   0.74668

   0.4078
r12= 0.30373
   0.74668

   0.4078
r13= 0.30373
   0.25332

   0.69627
r14= 0.4078
   0.25332

   0.30373
r15= 0.5922
   0.25332

   0.5922
r16= 0.69627
   0.25332

moments (symbol, \q, \f)

   M
m1= 0
   0

   M
m2= 0
   0

   M
m3= 0
   0

   M
m4= 0
   0

   M
m5= 3.14159
   0

   M
m6= 3.14159
   0

   M
m7= 3.14159
   0

   M
m8= 3.14159
   0

   M
m9= 0
   0

   M
m10= 0
   0

   M
m11= 0
   0

   M
m12= 0
   0

   M
m13= 3.14159
   0

   M
m14= 3.14159
   0

   M
m15= 3.14159
   0

   M
m16= 3.14159
   0

MAGN SPACE GROUP: I 4/m'
SEARCH FACTS:
entry: 0.209
magnetic group: I 4/m'
BNS: 87.78
parent: 87 I 4/m
k: 0 0 0
experiment: NSD
formula: Tl Fe1.6 Se2
transition: 500
T: 150
moment: Fe1 0 0 3.141
doi: 10.1103/PhysRevLett.109.077003
