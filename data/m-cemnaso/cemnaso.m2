Formula: Ce Mn As O  magnetic phase
7<T<347K antiferro coll

MAG PARM:
atom moment (\mB)
Mn1 2.78

MAGN STR DESCR:
Mn1
positions

   0.75
r1= 0.25
   0.5

   0.25
r2= 0.75
   0.5

moments (symbol, \q, \f)

   M
m1= 0
   0

   M
m2= 3.14159
   0

MAGN SPACE GROUP: P4'/n'm'm
