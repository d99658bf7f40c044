Formula: Fe2 W O6  magnetic phase
235.7<T<240K antiferro coll
\q, \f: x along a, y in the ab plane

doi:10.1107/s0567739477001648

MAG PARM:
atom moment (\mB)
Fe1 2.55
Fe2 2.15

MAGN STR DESCR:
Fe1
positions

   0
r1= 0.0564
   0.25

   0.5
r2= 0.4436
   0.75

   0
r3= 0.9436
   0.75

   0.5
r4= 0.5564
   0.25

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

Fe2
positions

   0
r1= 0.7242
   0.25

   0.5
r2= 0.7758
   0.75

   0
r3= 0.2758
   0.75

   0.5
r4= 0.2242
   0.25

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

MAGN SPACE GROUP: P b c' n'
SEARCH FACTS:
entry: 0.811
magnetic group: P b c' n'
BNS: 60.423
parent: 60 P b c n
k: 0 0 0
experiment: NPD
formula: Fe2 W O6
transition: 240
moment: Fe1 0 0 2.55
moment: Fe2 0 0 2.15
doi: 10.1107/s0567739477001648
