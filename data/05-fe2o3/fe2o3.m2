Formula: Fe2 O3  magnetic phase
260<T<950 K  antiferro coll

MAG PARM:
atom moment (muB)
Fe1 4.9

MAGN STR DESCR:
Fe1
positions

   0
r1= 0
   z

   0
r2= 0
   1/2-z

   0
r3= 0
   -z

   0
r4= 0
   1/2+z

   2/3
r5= 1/3
   1/3+z

   2/3
r6= 1/3
   5/6-z

   2/3
r7= 1/3
   1/3-z

   2/3
r8= 1/3
   5/6+z

   1/3
r9= 2/3
   2/3+z

   1/3
r10= 2/3
   1/6-z

   1/3
r11= 2/3
   2/3-z

   1/3
r12= 2/3
   1/6+z

moments (symbol, theta, phi)

   M
m1= \p/2
   0

   M
m2= \p/2
   \p

   M
m3= \p/2
   0

   M
m4= \p/2
   \p

   M
m5= \p/2
   0

   M
m6= \p/2
   \p

   M
m7= \p/2
   0

   M
m8= \p/2
   \p

   M
m9= \p/2
   0

   M
m10= \p/2
   \p

   M
m11= \p/2
   0

   M
m12= \p/2
   \p

MAGN SPACE GROUP: C 2'/c'
