Formula: Cr2 O3  magnetic phase
T<343K antiferro coll

MAG PARM:
atom moment (\mB)
Cr1 2.48

MAGN STR DESCR:
Cr1
positions

   0
r1= 0
   0.3476

   0
r2= 0
   0.1524

   0
r3= 0
   0.6524

   0
r4= 0
   0.8476

   0.33333
r5= 0.66667
   0.01427

   0.33333
r6= 0.66667
   0.81907

   0.33333
r7= 0.66667
   0.31907

   0.33333
r8= 0.66667
   0.51427

   0.66667
r9= 0.33333
   0.68093

   0.66667
r10= 0.33333
   0.48573

   0.66667
r11= 0.33333
   0.98573

   0.66667
r12= 0.33333
   0.18093

moments (symbol, \q, \f)

   M
m1= 0
   0

   M
m2= 3.14159
   0

   M
m3= 3.14159
   0

   M
m4= 0
   0

   M
m5= 0
   0

   M
m6= 3.14159
   0

   M
m7= 3.14159
   0

   M
m8= 0
   0

   M
m9= 0
   0

   M
m10= 3.14159
   0

   M
m11= 3.14159
   0

   M
m12= 0
   0

MAGN SPACE GROUP: R -3'c'
