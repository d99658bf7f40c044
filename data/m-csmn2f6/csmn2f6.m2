Formula: Cs Mn2 F6  magnetic phase
10<T<24.1K ferri noncoll
\q, \f: x along a, y in the ab plane

doi:10.1021/jacs.1c04245

MAG PARM:
atom moment (\mB)
Mn1 3.2543
Mn2 0.5956

MAGN STR DESCR:
Mn1
positions

   0.5
r1= 0.5
   0

   0
r2= 0
   0.5

   0.5
r3= 0
   0

   0
r4= 0.5
   0.5

moments (symbol, \q, \f)

   M
m1= 1.45995
   4.72723

   M
m2= 1.68165
   1.55596

   M
m3= 1.45995
   1.55596

   M
m4= 1.68165
   4.72723

Mn2
positions

   0.208
r1= 0.75
   0.237

   0.708
r2= 0.75
   0.263

   0.792
r3= 0.25
   0.763

   0.292
r4= 0.25
   0.737

moments (symbol, \q, \f)

   M
m1= 0.27023
   0

   M
m2= 2.87136
   0

   M
m3= 0.27023
   0

   M
m4= 2.87136
   0

MAGN SPACE GROUP: P n m' a'
SEARCH FACTS:
entry: 0.726
magnetic group: P n m' a'
BNS: 62.447
parent: 62 P n m a
k: 0 0 0
experiment: NPD
formula: Cs Mn2 F6
transition: 24.1
T: 18
moment: Mn1 0.048 -3.234 0.36
moment: Mn2 0.159 0 0.574
doi: 10.1021/jacs.1c04245
