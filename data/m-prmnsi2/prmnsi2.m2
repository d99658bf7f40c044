Formula: Pr Mn Si2  magnetic phase
34<T<434K ferro coll

MAG PARM:
atom moment (\mB)
Mn1 2.06

MAGN STR DESCR:
Mn1
positions

   0
r1= 0.75
   0.25

   0
r2= 0.25
   0.75

   0.5
r3= 0.25
   0.25

   0.5
r4= 0.75
   0.75

moments (symbol, \q, \f)

   M
m1= 1.5708
   1.5708

   M
m2= 1.5708
   1.5708

   M
m3= 1.5708
   1.5708

   M
m4= 1.5708
   1.5708

MAGN SPACE GROUP: C m' c m'
