Formula: Sr2 Mn1 Si2 O7 magnetic phase
T=2.8K field antiferro noncoll
field-induced 0.31 T
\q, \f: x along a, y in the ab plane

doi:10.1107/S2052520624007625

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
SEARCH FACTS:
entry: 1.823
magnetic group: Pc 21 21 21
BNS: 19.28
parent: 113 P -4 21 m
k: 0 0 1/2
experiment: NSD
formula: Sr2 Mn1 Si2 O7
T: 2.8
field: 0.31
moment: Mn1 0.3 3.14 0
doi: 10.1107/S2052520624007625
