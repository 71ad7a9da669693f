***CLIMATE FILE*** - DESMOINE.CTL  -  (TENDAYS - ACTUAL)

 1. CLIMATE site:  Des Moines (airport), Iowa - sample year
 2. Country:  United States of America
 3. Latitude (deg.N/S):   42 N
 4. Longitude (deg.E/W):  93.65 W
 5. Station no.:  72546
 6. Elevation (m):  294
 7. (For averages) no. of years of data:  1
 8. File author:  Sample data set
 9. Date:  12-22-2026
10. Provider's name:  Sample data set
11. Printed source(s) of data:  Rounded long-term monthly means (approximate)
12. Special reasons for interest:  Continental station: cold winters, hot humid summers
13. Remarks:  Sample year from the means: dry and hot Jul-Aug.
14. Remarks:  Rain and evap. a third of the month; rest as month
15. Remarks:  TLOWEST = mean min - (mean min - absolute min)/2.

Data-items below begin in the LEFTmost space of each set of 6 chars.   When altering data, always
  work RIGHTwards.  In each 6-char data-space always leave the first (blank) space for the minus sign.
The three stars below tell TAV to start looking for data three lines further down.
  Do not add or remove lines in this zone.
*** DATA
                             TENDAYS - ACTUAL

 13    14    15    16    17    18    19    20    21    22    23    24      (period name or no.)

CLIM 1. Rainfall (mm)
 47    47    47    42    42    42    18    18    18    21    21    21

CLIM 2. Evaporation (mm)
 45    45    45    55    55    55    65    65    65    54    54    54

CLIM 3. Irrigation (mm)
 0     0     0     0     0     0     0     0     0     0     0     0

CLIM 4. Flooding - warning value (1,0)
 0     0     0     0     0     0     0     0     0     0     0     0

CLIM 5. Daylength - average daily (hrs)
 15.2  15.6  15.9  16.2  16.3  16.3  16.2  16.0  15.7  15.3  14.9  14.4

CLIM 6. Solar radiation - average daily (MJ/m^2/day)
 20    20    20    23    23    23    23    23    23    20    20    20

CLIM 7. Temp. - mean of the daily MAX's (deg. C)
 23    23    23    28    28    28    32    32    32    30    30    30

CLIM 8. Temp. - mean of the daily MIN's (deg. C)
 11    11    11    16    16    16    21    21    21    19    19    19

CLIM 9. Temp. - lowest - e.g. mean min - (mean min - absolute min)/2
 4     4     4     10    10    10    15    15    15    13    13    13

CLIM10. Wind - average (km/hr)
 18    18    18    15    15    15    13    13    13    13    13    13

CLIM11. Wind - extreme (km/hr)
 90    90    90    95    95    95    90    90    90    85    85    85
