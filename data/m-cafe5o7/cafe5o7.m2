Formula: Ca Fe5 O7  magnetic phase
125<T<360K ferri noncoll
\q, \f: x along a, y in the ab plane

doi:10.1016/j.jssc.2016.12.021

MAG PARM:
atom moment (\mB)
Fe1 2.855
Fe2 3.2886
Fe3 2.0125

MAGN STR DESCR:
Fe1
positions

   0.272
r1= 0.4251
   0.5469

   0.728
r2= 0.9251
   0.4531

   0.728
r3= 0.5749
   0.4531

   0.272
r4= 0.0749
   0.5469

moments (symbol, \q, \f)

   M
m1= 1.67145
   3.0003

   M
m2= 1.47014
   0.14129

   M
m3= 1.67145
   3.0003

   M
m4= 1.47014
   0.14129

Fe2
positions

   0.459
r1= 0.6538
   0.9266

   0.541
r2= 0.1538
   0.0734

   0.541
r3= 0.3462
   0.0734

   0.459
r4= 0.8462
   0.9266

moments (symbol, \q, \f)

   M
m1= 1.42489
   0.24843

   M
m2= 1.7167
   2.89316

   M
m3= 1.42489
   0.24843

   M
m4= 1.7167
   2.89316

Fe3
positions

   0
r1= 0.5
   0

   0
r2= 0
   0

moments (symbol, \q, \f)

   M
m1= 1.5708
   0.46365

   M
m2= 1.5708
   2.67795

MAGN SPACE GROUP: P 21/m
SEARCH FACTS:
entry: 0.357
magnetic group: P 21/m
BNS: 11.50
parent: 11 P 21/m
k: 0 0 0
experiment: NPD
formula: Ca Fe5 O7
transition: 360
T: 300
moment: Fe1 -2.9 0.4 -0.3
moment: Fe2 3.3 0.8 0.5
moment: Fe3 1.8 0.9 0
doi: 10.1016/j.jssc.2016.12.021
