Formula: Y La PrNd TbMn magnetic phase
20<T<67K ferri noncoll

MAG PARM:
atom moment (\mB)
Mn1 0.6253

MAGN STR DESCR:
Mn1
positions

   0
r1= 0
   0.5

   0
r2= 0.5
   0.5

   0.5
r3= 0.5
   0

   0.5
r4= 0
   0

moments (symbol, \q, \f)

   M
m1= 1.33514
   0.96546

   M
m2= 1.80645
   2.17613

   M
m3= 1.33514
   2.17613

   M
m4= 1.80645
   0.96546

MAGN SPACE GROUP: P n' m a'
