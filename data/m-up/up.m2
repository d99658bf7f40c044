Formula: U P  magnetic phase
22.5<T<122K antiferro coll

MAG PARM:
atom moment (\mB)
U1 1.7

MAGN STR DESCR:
U1
positions

   0
r1= 0
   0

   0.5
r2= 0
   0.5

   0.5
r3= 0.5
   0

   0
r4= 0.5
   0.5

moments (symbol, \q, \f)

   M
m1= 0
   0

   M
m2= 3.14159
   0

   M
m3= 0
   0

   M
m4= 3.14159
   0

MAGN SPACE GROUP: PI 4/m n c
