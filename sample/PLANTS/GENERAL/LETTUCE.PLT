PLANT FILE  LETTUCE.PLT  -  relationships of the 24 factors
LETTUCE - lettuce (Lactuca sativa L.), outdoor butterhead type
   Lettuce: short-season leafy vegetable of cool weather
Six to ten weeks from planting to harvest; shallow rooted and needs steady
water. Heat (mean temperature above 19 deg. C) brings bolting and tipburn.
Quality: head quality relates to thermal units, with its own cardinal
temperatures in relationship 23 (cool weather best).
*** End of identification.  Relationship blocks follow, in factor order.
    Each "Reln" line is followed by three lines of 8-character fields:
    ratings y1-y10 (0-9, 9 = no limitation), breakpoints x1-x10 (ascending,
    999 ends the list), parameters P1-P10 (P9 = 1 marks a dummy relationship).

Reln  1  Fact 1. Aeration (class)     x = aeration class 1-6 (1 stagnant ... 6 good)
       0       2       5       8       9
       1       2       3       4       5     999
       0       0       0       0       0       0       0       0       0       0

Reln  2  Fact 2. Base sat'n (% CEC)   x = base saturation (% of CEC)
       3       5       7       9
      10      20      35      50     999
       0       0       0       0       0       0       0       0       0       0

Reln  3  Fact 3. CEC (meq/100g)       x = cation exchange capacity (meq/100 g)
       4       6       8       9
       2       5      10      15     999
       0       0       0       0       0       0       0       0       0       0

Reln  4  Fact 4. Depth (% NLD)        x = depth as % of NLD.  P1 = NLD (cm), P2 = potential rooting depth (cm)
       0       2       5       7       9
      10      25      50      75     100     999
      40      50       0       0       0       0       0       0       0       0

Reln  5  Fact 5. Nitrogen (%)         x = total nitrogen (%)
       4       6       8       9
    0.03    0.06     0.1    0.15     999
       0       0       0       0       0       0       0       0       0       0

Reln  6  Fact 6. pH                   x = pH
       0       3       6       9       9       6       3
     4.5     5.2     5.8     6.2     7.5       8     8.5     999
       0       0       0       0       0       0       0       0       0       0

Reln  7  Fact 7. Phosphorus (avail. P) x = available phosphorus (ppm)
       3       5       7       9
       3       6      10      16     999
       0       0       0       0       0       0       0       0       0       0

Reln  8  Fact 8. Potassium (meq/100g) x = exchangeable potassium (meq/100 g)
       3       5       7       9
    0.05     0.1     0.2     0.3     999
       0       0       0       0       0       0       0       0       0       0

Reln  9  Fact 9. Salinity (mS/cm)     x = salinity, ECe (mS/cm)
       9       7       5       3       1
       1       3       5       7       9     999
       0       0       0       0       0       0       0       0       0       0

Reln 10  Fact10. Slope (deg.)         x = slope (deg.)
       9       7       4       1
       4       8      12      16     999
       0       0       0       0       0       0       0       0       0       0

Reln 11  Fact11. Texture (class)      x = texture class 1-8 (v. fine ... v. coarse), one breakpoint per class
       0       3       6       9       9       8       6       3
       1       2       3       4       5       6       7       8
       0       0       0       0       0       0       0       0       0       0

Reln 12  Fact12. Dayl.plnt clock      x = day length (hrs); plant clock, turns thermal units into DUs
       9
      10     999
       0       0       0       0       0       0       0       0       0       0

Reln 13  Fact13. Dayl.mngmt.view      x = day length (hrs); management view, printed only
       5       8       9
       6       8      10     999
       0       0       0       0       0       0       0       0       0       0

Reln 14  Fact14. Solar radiation      x = solar radiation (MJ/m^2/day)
       5       7       8       9
       3       8      12      16     999
       0       0       0       0       0       0       0       0       0       0

Reln 15  Fact15. Brief cold           x = TLOWEST (deg. C).  P2 = nominated height (m)
       0       3       6       9
      -4      -2       0       3     999
       0     0.2       0       0       0       0       0       0       0       0

Reln 16  Fact16. Extended cold        x = TMIN (deg. C), lowered in dry or calm periods
       0       4       7       9
      -2       2       5       8     999
       0       0       0       0       0       0       0       0       0       0

Reln 17  Fact17. Heat damage          x = TMAX (P2 = 1) or mean of TMAX and TMIN (P2 = 0).  Deg. C
       9       9       5       1
       0      20      24      28     999
       0       0       0       0       0       0       0       0       0       0

Reln 18  Fact18. Thermal units        x1-x4 = TA TB TC TD (deg. C).  P1 = OPTDU, P3 = SUMDU (9999 = perennial)
       1       9       9       1
       2      12      20      28     999
      55       0     350       0       0       0       0       0       0       0

Reln 19  Fact19. Water avail.         x = water availability (% of demand).  P1 = PETCF
       0       2       4       6       9
       0      30      50      70      90     999
     0.9       0       0       0       0       0       0       0       0       0

Reln 20  Fact20. Seas. w'logging      x = days per week saturated, read at 7.  P1 = CRDRDEP (cm)
       9       2
       0       7     999
      30       0       0       0       0       0       0       0       0       0

Reln 21  Fact21. Flooding             x = flooding warning, read at 1
       9       2
       0       1     999
       0       0       0       0       0       0       0       0       0       0

Reln 22  Fact22. Wind damage          x = extreme wind (km/hr)
       9       7       4       1
      80     110     140     170     999
       0       0       0       0       0       0       0       0       0       0

Reln 23  Fact23. Quality              P7 = quality factor no. (0 = none); x = that factor's value
       1       9       9       1
       0      10      18      25     999
       0       0       0       0       0       0      18       0       0       0

Reln 24  Fact24. Devel. units         rated on a fixed line against OPTDU; breakpoints not read
       9
       0     999
       0       0       0       0       0       0       0       0       0       0
