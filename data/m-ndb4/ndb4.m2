Formula: Nd B4  magnetic phase
T=7.5K antiferro noncoll

MAG PARM:
atom moment (\mB)
Nd1 2.0982

MAGN STR DESCR:
Nd1
positions

   0.318
r1= 0.818
   0

   0.182
r2= 0.318
   0

   0.818
r3= 0.682
   0

   0.682
r4= 0.182
   0

moments (symbol, \q, \f)

   M
m1= 1.5708
   5.20375

   M
m2= 1.5708
   0.49136

   M
m3= 1.5708
   3.63295

   M
m4= 1.5708
   2.06216

MAGN SPACE GROUP: P 4/m'
