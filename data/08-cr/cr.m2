Formula: Cr  magnetic phase
123<T<311K antiferro sinemod incommens
transverse spin-density wave,
amplitude about 0.5 \mB near 123 K

MAG PARM:
atom moment (\mB)
Cr1 0.5

MAGN STR DESCR:
Cr1
positions

   0
r1= 0
   0

   1/2
r2= 1/2
   1/2

moments Mc cos2\pkt (\mB), wave vector
k=(0 0 1-\d) 2\p/a, \d=0.048
   kt k=(0 0 0.952)
m1= Mc=(0.5 0 0)
   Ms=(0 0 0)

   M
m2= -Mc: the body centre is reversed
   0

MAGN SPACE GROUP: (incommensurate)
