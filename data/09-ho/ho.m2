Formula: Ho  magnetic phase
20<T<132 K  antiferro spiral incommens
basal-plane spiral

MAG PARM:
atom moment (\mB)
Ho1 9.5

MAGN STR DESCR:
Ho1
positions

   1/3
r1= 2/3
   1/4

   1/3
r2= 2/3
   3/4

moments Mc cos2\pkt+Ms sin2\pkt (\mB)
turn 50 deg (132 K) to 36 deg (20 K)
   kt k=(0 0 0.28) at TN, 0.2 at 20 K
m1= Mc=(9.5 0 0)
   Ms=(0 9.5 0)

   M
m2= turned on by the turn angle
   0

MAGN SPACE GROUP: (modulated)
