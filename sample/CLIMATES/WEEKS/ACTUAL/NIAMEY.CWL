***CLIMATE FILE*** - NIAMEY.CWL  -  (WEEKS - ACTUAL)

 1. CLIMATE site:  Niamey (airport), Niger - sample year
 2. Country:  Niger
 3. Latitude (deg.N/S):   13 N
 4. Longitude (deg.E/W):  2.17 E
 5. Station no.:  61052
 6. Elevation (m):  223
 7. (For averages) no. of years of data:  1
 8. File author:  Sample data set
 9. Date:  12-22-2026
10. Provider's name:  Sample data set
11. Printed source(s) of data:  Rounded long-term monthly means (approximate)
12. Special reasons for interest:  Semi-arid Sahelian station: one short rainy season, June to September
13. Remarks:  Sample year: late short rains; August floods.
14. Remarks:  Rain and evap. split by days; rest as the month.
15. Remarks:  TLOWEST = mean min - (mean min - absolute min)/2.

Data-items below begin in the LEFTmost space of each set of 6 chars.   When altering data, always
  work RIGHTwards.  In each 6-char data-space always leave the first (blank) space for the minus sign.
The three stars below tell TAV to start looking for data three lines further down.
  Do not add or remove lines in this zone.
*** DATA
                             WEEKS - ACTUAL

 23    24    25    26    27    28    29    30    31    32    33    34      (period name or no.)

CLIM 1. Rainfall (mm)
 8     8     8     11    27    27    27    27    47    55    55    55

CLIM 2. Evaporation (mm)
 50    50    50    48    37    37    37    37    33    32    32    32

CLIM 3. Irrigation (mm)
 0     0     0     0     0     0     0     0     0     0     0     0

CLIM 4. Flooding - warning value (1,0)
 0     0     0     0     0     0     0     0     0     0     1     0

CLIM 5. Daylength - average daily (hrs)
 13.6  13.6  13.6  13.6  13.6  13.6  13.5  13.4  13.4  13.3  13.2  13.1

CLIM 6. Solar radiation - average daily (MJ/m^2/day)
 22    22    22    22    21    21    21    21    20    20    20    20

CLIM 7. Temp. - mean of the daily MAX's (deg. C)
 39    39    39    39    35    35    35    35    33    33    33    33

CLIM 8. Temp. - mean of the daily MIN's (deg. C)
 27    27    27    27    24    24    24    24    23    23    23    23

CLIM 9. Temp. - lowest - e.g. mean min - (mean min - absolute min)/2
 22    22    22    22    20    20    20    20    20    20    20    20

CLIM10. Wind - average (km/hr)
 13    13    13    13    12    12    12    12    10    10    10    10

CLIM11. Wind - extreme (km/hr)
 115   115   115   115   105   105   105   105   90    90    90    90
