Formula: Nd Mn As O  magnetic phase
10<T<335K antiferro coll

MAG PARM:
atom moment (\mB)
Mn1 2.35

MAGN STR DESCR:
Mn1
positions

   0
r1= 0
   0

   0.5
r2= 0.5
   0

moments (symbol, \q, \f)

   M
m1= 0
   0

   M
m2= 3.14159
   0

MAGN SPACE GROUP: P 4'/n' m' m
