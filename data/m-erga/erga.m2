Formula: Er1 Ga1  magnetic phase
16<T<32K ferro coll
\q, \f: x along a, y in the ab plane

doi:10.1107/S205252062400862X

MAG PARM:
atom moment (\mB)
Er1 5.4

MAGN STR DESCR:
Er1
positions

   0
r1= 0.3588
   0.25

   0
r2= 0.6412
   0.75

   0.5
r3= 0.8588
   0.25

   0.5
r4= 0.1412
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
SEARCH FACTS:
entry: 0.1041
magnetic group: C m' c m'
BNS: 63.464
parent: 63 C m c m
k: 0 0 0
experiment: NPD
formula: Er1 Ga1
transition: 32
T: 20
moment: Er1 0 5.4 0
doi: 10.1107/S205252062400862X
