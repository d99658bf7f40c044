Formula: P2La0.25Pr Co2 magnetic phase
27<T<225K antiferro coll

MAG PARM:
atom moment (\mB)
Co1 0.85

MAGN STR DESCR:
Co1
positions

   0
r1= 0.5
   0.125

   0.5
r2= 0
   0.125

   0
r3= 0.5
   0.875

   0.5
r4= 0
   0.875

   0
r5= 0.5
   0.375

   0.5
r6= 0
   0.375

   0
r7= 0.5
   0.625

   0.5
r8= 0
   0.625

moments (symbol, \q, \f)

   M
m1= 0
   0

   M
m2= 0
   0

   M
m3= 3.14159
   0

   M
m4= 3.14159
   0

   M
m5= 0
   0

   M
m6= 0
   0

   M
m7= 3.14159
   0

   M
m8= 3.14159
   0

MAGN SPACE GROUP: Pc 4/m c c
