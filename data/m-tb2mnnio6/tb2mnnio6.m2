Formula: Tb2 Mn Ni O6  magnetic phase
3.7<T<70K ferro coll

MAG PARM:
atom moment (\mB)
Ni1 1.7442
Mn1 2.6127

MAGN STR DESCR:
Ni1
positions

   0.5
r1= 0
   0.5

   0
r2= 0.5
   0

moments (symbol, \q, \f)

   M
m1= 0.79754
   0

   M
m2= 0.79754
   0

Mn1
positions

   0.5
r1= 0
   0

   0
r2= 0.5
   0.5

moments (symbol, \q, \f)

   M
m1= 0.79621
   0

   M
m2= 0.79621
   0

MAGN SPACE GROUP: P 21'/c'
