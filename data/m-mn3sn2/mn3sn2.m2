Formula: Mn3 Sn2  magnetic phase
197<T<227K ferri noncoll
\q, \f: x along a, y in the ab plane

doi:10.1103/PhysRevB.81.174427

MAG PARM:
atom moment (\mB)
Mn1 1.9007
Mn2 1.79

MAGN STR DESCR:
Mn1
positions

   0.2245
r1= 0.0036
   0.1229

   0.7755
r2= 0.5036
   0.8771

   0.7755
r3= 0.9964
   0.8771

   0.2245
r4= 0.4964
   0.1229

   0.7245
r5= 0.4964
   0.3771

   0.2755
r6= 0.9964
   0.6229

   0.2755
r7= 0.5036
   0.6229

   0.7245
r8= 0.0036
   0.3771

moments (symbol, \q, \f)

   M
m1= 1.5708
   2.47178

   M
m2= 1.5708
   0.66981

   M
m3= 1.5708
   2.47178

   M
m4= 1.5708
   0.66981

   M
m5= 1.5708
   0.66981

   M
m6= 1.5708
   2.47178

   M
m7= 1.5708
   0.66981

   M
m8= 1.5708
   2.47178

Mn2
positions

   0.9079
r1= 0.25
   0.1299

   0.0921
r2= 0.75
   0.8701

   0.4079
r3= 0.25
   0.3701

   0.5921
r4= 0.75
   0.6299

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

MAGN SPACE GROUP: P n' m a'
SEARCH FACTS:
entry: 0.663
magnetic group: P n' m a'
BNS: 62.448
parent: 62 P n m a
k: 0 0 0
experiment: NPD
formula: Mn3 Sn2
transition: 227
T: 210
moment: Mn1 -1.49 1.18 0
moment: Mn2 0 1.79 0
doi: 10.1103/PhysRevB.81.174427
