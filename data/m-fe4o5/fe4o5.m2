Formula: Fe4 O5  magnetic phase
150<T<320K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1038/nchem.2478

MAG PARM:
atom moment (\mB)
Fe1 3
Fe2 3
Fe3 3
Fe4 3

MAGN STR DESCR:
Fe1
positions

   0
r1= 0.50518
   0.25

   0
r2= 0.49482
   0.75

   0.5
r3= 0.00518
   0.25

   0.5
r4= 0.99482
   0.75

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

Fe3
positions

   0
r1= 0.26037
   0.11742

   0
r2= 0.73963
   0.61742

   0.5
r3= 0.76037
   0.11742

   0.5
r4= 0.23963
   0.61742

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

Fe4
positions

   0
r1= 0.26037
   0.38258

   0
r2= 0.73963
   0.88258

   0.5
r3= 0.76037
   0.38258

   0.5
r4= 0.23963
   0.88258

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

MAGN SPACE GROUP: C m' c 21'
SEARCH FACTS:
entry: 0.999
magnetic group: C m' c 21'
BNS: 36.174
parent: 63 C m c m
k: 0 0 0
experiment: NPD
formula: Fe4 O5
transition: 320
T: 150
moment: Fe1 0 0 -3
moment: Fe2 0 0 3
moment: Fe3 0 0 3
moment: Fe4 0 0 3
doi: 10.1038/nchem.2478
