Formula: Eu In2 As2  magnetic phase
16.2<T<17.2K antiferro noncoll
\q, \f: x along a, y in the ab plane

doi:10.1038/s41467-021-21154-y

MAG PARM:
atom moment (\mB)
Eu1 2.4942

MAGN STR DESCR:
Eu1
positions

   0
r1= 0
   0

   0
r2= 0
   0.16667

   0
r3= 0
   0.33333

   0
r4= 0
   0.5

   0
r5= 0
   0.66667

   0
r6= 0
   0.83333

moments (symbol, \q, \f)

   M
m1= 1.5708
   5.75959

   M
m2= 1.5708
   0.5236

   M
m3= 1.5708
   1.5708

   M
m4= 1.5708
   2.61799

   M
m5= 1.5708
   3.66519

   M
m6= 1.5708
   4.71239

MAGN SPACE GROUP: P 61 2' 2'
SEARCH FACTS:
entry: 1.0.32
magnetic group: P 61 2' 2'
BNS: 178.159
parent: 194 P 63/m m c
k: 0 0 1/3
experiment: NSD
formula: Eu In2 As2
transition: 17.2
T: 16.3
moment: Eu1 1.44 -1.44 0
doi: 10.1038/s41467-021-21154-y
