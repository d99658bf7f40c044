Formula: Mn W O4  magnetic phase
12.5<T<13.5K
antiferro sinemod incommens
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevB.87.014419

MAG PARM:
atom moment (\mB)
Mn1 1.8595

MAGN STR DESCR:
Mn1
positions

   0.5
r1= 0.34225
   0.25

   0.5
r2= 0.65775
   0.75

   0.5
r3= 0.84225
   0.25

   0.5
r4= 0.15775
   0.75

moments Mc cos2\pkt+Ms sin2\pkt (\mB)

   kt k=(-0.214 0 0.457)
m1= Mc=(1.44 0 1.18)
   Ms=(0 0.05 0)

at the other positions by the
superspace group

MAGN SPACE GROUP: X2/c1'(\a0\g)0ss
SEARCH FACTS:
magnetic group: X2/c1'(\a0\g)0ss
parent: 13 P 2/c
k: -0.214 0 0.457
formula: Mn W O4
transition: 13.5
T: 13
doi: 10.1103/PhysRevB.87.014419
