***CLIMATE FILE*** - OXFORD.CWL  -  (WEEKS - ACTUAL)

 1. CLIMATE site:  Oxford (Radcliffe Observatory) - sample year
 2. Country:  England, United Kingdom
 3. Latitude (deg.N/S):   52 N
 4. Longitude (deg.E/W):  1.26 W
 5. Station no.:  not given
 6. Elevation (m):  63
 7. (For averages) no. of years of data:  1
 8. File author:  Sample data set
 9. Date:  12-22-2026
10. Provider's name:  Sample data set
11. Printed source(s) of data:  Rounded long-term monthly means (approximate)
12. Special reasons for interest:  Temperate maritime station: cool summers, mild wet winters
13. Remarks:  Sample year: wet autumn; cold Jan; dry late spring
14. Remarks:  Rain and evap. split by days; rest as the month.
15. Remarks:  TLOWEST = mean min - (mean min - absolute min)/2.

Data-items below begin in the LEFTmost space of each set of 6 chars.   When altering data, always
  work RIGHTwards.  In each 6-char data-space always leave the first (blank) space for the minus sign.
The three stars below tell TAV to start looking for data three lines further down.
  Do not add or remove lines in this zone.
*** DATA
                             WEEKS - ACTUAL

 18    19    20    21    22    23    24    25    26    27    28    29      (period name or no.)

CLIM 1. Rainfall (mm)
 7     8     8     8     9     12    12    12    12    15    15    15

CLIM 2. Evaporation (mm)
 18    19    19    19    20    22    22    22    22    23    23    23

CLIM 3. Irrigation (mm)
 0     0     0     0     0     0     0     0     0     0     0     0

CLIM 4. Flooding - warning value (1,0)
 0     0     0     0     0     0     0     0     0     0     0     0

CLIM 5. Daylength - average daily (hrs)
 16.3  16.8  17.2  17.6  17.9  18.1  18.3  18.3  18.2  18.1  17.8  17.5

CLIM 6. Solar radiation - average daily (MJ/m^2/day)
 16    16    16    16    16    18    18    18    18    17    17    17

CLIM 7. Temp. - mean of the daily MAX's (deg. C)
 18    18    18    18    18    21    21    21    21    24    24    24

CLIM 8. Temp. - mean of the daily MIN's (deg. C)
 8     8     8     8     8     11    11    11    11    14    14    14

CLIM 9. Temp. - lowest - e.g. mean min - (mean min - absolute min)/2
 3     3     3     3     3     6     6     6     6     10    10    10

CLIM10. Wind - average (km/hr)
 14    14    14    14    14    13    13    13    13    12    12    12

CLIM11. Wind - extreme (km/hr)
 70    70    70    70    70    65    65    65    65    60    60    60
