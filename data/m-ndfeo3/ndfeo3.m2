Formula: Nd Fe O3  magnetic phase
180<T<760K antiferro coll

MAG PARM:
atom moment (\mB)
Fe1 3.84

MAGN STR DESCR:
Fe1
positions

   0.5
r1= 0
   0

   0.5
r2= 0
   0.5

   0
r3= 0.5
   0.5

   0
r4= 0.5
   0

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

MAGN SPACE GROUP: P n' m a'
