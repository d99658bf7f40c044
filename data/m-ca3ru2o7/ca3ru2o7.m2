Formula: Ca3 Ru2 O7  magnetic phase
T<60K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevResearch.5.013040

MAG PARM:
atom moment (\mB)
Ru1 1.045

MAGN STR DESCR:
Ru1
positions

   0.2533
r1= 0.7512
   0.4011

   0.2467
r2= 0.2512
   0.0989

   0.7467
r3= 0.2512
   0.4011

   0.7533
r4= 0.7512
   0.0989

   0.7533
r5= 0.7512
   0.9011

   0.7467
r6= 0.2512
   0.5989

   0.2467
r7= 0.2512
   0.9011

   0.2533
r8= 0.7512
   0.5989

moments (symbol, \q, \f)

   M
m1= 1.5708
   0

   M
m2= 1.5708
   3.14159

   M
m3= 1.5708
   0

   M
m4= 1.5708
   3.14159

   M
m5= 1.5708
   3.14159

   M
m6= 1.5708
   0

   M
m7= 1.5708
   3.14159

   M
m8= 1.5708
   0

MAGN SPACE GROUP: PC c a 21
SEARCH FACTS:
entry: 1.794
magnetic group: PC c a 21
BNS: 29.109
parent: 36 B b 21 m
k: 1 0 0
experiment: NSD
formula: Ca3 Ru2 O7
transition: 60
T: 50
moment: Ru1 1.045 0 0
doi: 10.1103/PhysRevResearch.5.013040
