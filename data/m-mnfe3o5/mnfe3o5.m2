Formula: Mn1 Fe3 O5  magnetic phase
150<T<350K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1039/c8tc00053k

MAG PARM:
atom moment (\mB)
Fe1 2.4
Fe2 2.7

MAGN STR DESCR:
Fe1
positions

   0.5
r1= 0.2345
   0.1131

   0.5
r2= 0.2345
   0.3869

   0.5
r3= 0.7655
   0.8869

   0.5
r4= 0.7655
   0.6131

   0
r5= 0.7345
   0.1131

   0
r6= 0.7345
   0.3869

   0
r7= 0.2655
   0.8869

   0
r8= 0.2655
   0.6131

moments (symbol, \q, \f)

   M
m1= 0
   0

   M
m2= 3.14159
   0

   M
m3= 0
   0

   M
m4= 3.14159
   0

   M
m5= 0
   0

   M
m6= 3.14159
   0

   M
m7= 0
   0

   M
m8= 3.14159
   0

Fe2
positions

   0
r1= 0
   0

   0
r2= 0
   0.5

   0.5
r3= 0.5
   0

   0.5
r4= 0.5
   0.5

moments (symbol, \q, \f)

   M
m1= 3.14159
   0

   M
m2= 0
   0

   M
m3= 3.14159
   0

   M
m4= 0
   0

MAGN SPACE GROUP: C m' c m'
SEARCH FACTS:
entry: 0.995
magnetic group: C m' c m'
BNS: 63.464
parent: 63 C m c m
k: 0 0 0
experiment: NPD
formula: Mn1 Fe3 O5
transition: 350
T: 300
moment: Fe1 0 0 2.4
moment: Fe2 0 0 -2.7
doi: 10.1039/c8tc00053k
