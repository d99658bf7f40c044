Formula: Sr2 Mn Si2 O7  magnetic phase
T=2.8K field antiferro noncoll
field-induced 0.31 T

MAG PARM:
atom moment (\mB)
Mn1 3.1543

MAGN STR DESCR:
Mn1
positions

   0
r1= 0
   0

   0.5
r2= 0.5
   0

   0.5
r3= 0.5
   0.5

   0
r4= 0
   0.5

moments (symbol, \q, \f)

   M
m1= 1.5708
   1.47554

   M
m2= 1.5708
   4.80764

   M
m3= 1.5708
   1.66605

   M
m4= 1.5708
   4.61714

MAGN SPACE GROUP: Pc 21 21 21
