Formula: Fe2 O3  magnetic phase
259.1<T<955K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1021/cm800009s

MAG PARM:
atom moment (\mB)
Fe1 4.118

MAGN STR DESCR:
Fe1
positions

   0
r1= 0
   0.35532

   0
r2= 0
   0.64468

   0.33333
r3= 0.66667
   0.81134

   0.33333
r4= 0.66667
   0.52199

   0.33333
r5= 0.66667
   0.02199

   0.33333
r6= 0.66667
   0.31134

   0.66667
r7= 0.33333
   0.47801

   0.66667
r8= 0.33333
   0.18866

   0.66667
r9= 0.33333
   0.68866

   0.66667
r10= 0.33333
   0.97801

   0
r11= 0
   0.14468

   0
r12= 0
   0.85532

moments (symbol, \q, \f)

   M
m1= 1.5708
   0

   M
m2= 1.5708
   0

   M
m3= 1.5708
   3.14159

   M
m4= 1.5708
   3.14159

   M
m5= 1.5708
   0

   M
m6= 1.5708
   0

   M
m7= 1.5708
   3.14159

   M
m8= 1.5708
   3.14159

   M
m9= 1.5708
   0

   M
m10= 1.5708
   0

   M
m11= 1.5708
   3.14159

   M
m12= 1.5708
   3.14159

MAGN SPACE GROUP: C 2'/c'
SEARCH FACTS:
entry: 0.65
magnetic group: C 2'/c'
BNS: 15.89
parent: 167 R -3 c
k: 0 0 0
formula: Fe2 O3
transition: 955
T: 300
moment: Fe1 4.118 0 0
doi: 10.1021/cm800009s
