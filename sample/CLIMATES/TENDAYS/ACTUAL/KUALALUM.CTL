***CLIMATE FILE*** - KUALALUM.CTL  -  (TENDAYS - ACTUAL)

 1. CLIMATE site:  Kuala Lumpur (Subang), Malaysia - sample year
 2. Country:  Malaysia
 3. Latitude (deg.N/S):   3 N
 4. Longitude (deg.E/W):  101.55 E
 5. Station no.:  48647
 6. Elevation (m):  17
 7. (For averages) no. of years of data:  1
 8. File author:  Sample data set
 9. Date:  12-22-2026
10. Provider's name:  Sample data set
11. Printed source(s) of data:  Rounded long-term monthly means (approximate)
12. Special reasons for interest:  Humid tropical station: hot and wet all year
13. Remarks:  Sample year from the means: wet Nov-Dec; floods.
14. Remarks:  Rain and evap. a third of the month; rest as month
15. Remarks:  TLOWEST = mean min - (mean min - absolute min)/2.

Data-items below begin in the LEFTmost space of each set of 6 chars.   When altering data, always
  work RIGHTwards.  In each 6-char data-space always leave the first (blank) space for the minus sign.
The three stars below tell TAV to start looking for data three lines further down.
  Do not add or remove lines in this zone.
*** DATA
                             TENDAYS - ACTUAL

 1     2     3     4     5     6     7     8     9     10    11    12      (period name or no.)

CLIM 1. Rainfall (mm)
 57    57    57    55    55    55    80    80    80    88    88    88

CLIM 2. Evaporation (mm)
 42    42    42    43    43    43    48    48    48    45    45    45

CLIM 3. Irrigation (mm)
 0     0     0     0     0     0     0     0     0     0     0     0

CLIM 4. Flooding - warning value (1,0)
 0     0     0     0     0     0     0     0     0     0     0     0

CLIM 5. Daylength - average daily (hrs)
 12.7  12.7  12.7  12.7  12.7  12.7  12.7  12.7  12.8  12.8  12.8  12.9

CLIM 6. Solar radiation - average daily (MJ/m^2/day)
 17    17    17    19    19    19    19    19    19    19    19    19

CLIM 7. Temp. - mean of the daily MAX's (deg. C)
 32    32    32    33    33    33    33    33    33    33    33    33

CLIM 8. Temp. - mean of the daily MIN's (deg. C)
 23    23    23    23    23    23    24    24    24    24    24    24

CLIM 9. Temp. - lowest - e.g. mean min - (mean min - absolute min)/2
 21    21    21    21    21    21    22    22    22    22    22    22

CLIM10. Wind - average (km/hr)
 6     6     6     7     7     7     7     7     7     6     6     6

CLIM11. Wind - extreme (km/hr)
 55    55    55    55    55    55    65    65    65    70    70    70
