#!/usr/bin/python3
"""Makes sample/GRIDS/SYNTHETIC/: a small SYNTHETIC climate grid for `tav map` (not real climate).

48 x 37 cells of one degree, 50 N down to 14 N, 10 W to 38 E. Each cell's monthly averages blend
two sample stations by latitude, Oxford (52 N) in the north and Niamey (13 N) in the south, with
more rain towards the west; the day lengths are left to tav map (computed from each cell's
latitude). Solar radiation is stored in tenths and scaled by the manifest. A soil class raster puts sand in the south-east and heavy clay in a band across the
middle, deep loam elsewhere. Run from the repository root: scripts/make_sample_grid.py
"""
import json
import os

import numpy as np
from osgeo import gdal, osr

gdal.UseExceptions()
NAMES = ["rain", "evap", "irrig", "flood", "daylength", "solar", "tmax", "tmin", "tlow", "wind",
         "wind_max"]
OUT = "sample/GRIDS/SYNTHETIC"


def read_climate(path):
    """The twelve values of each item, as the values lines of the file hold them."""
    lines = open(path).read().splitlines()
    items = {}
    for i, line in enumerate(lines):
        if line.startswith("CLIM"):
            values = lines[i + 1]
            items[NAMES[int(line[4:6]) - 1]] = np.array(
                [float(values[6 * j:6 * j + 6].strip() or 0) for j in range(12)])
    return items


def main():
    north = read_climate("sample/CLIMATES/MONTHS/AVERAGE/OXFORD.CMV")
    south = read_climate("sample/CLIMATES/MONTHS/AVERAGE/NIAMEY.CMV")
    width, height, top, west = 48, 37, 50.5, -10.0
    lat = top - 0.5 - np.arange(height).reshape(height, 1)
    lon = west + 0.5 + np.arange(width).reshape(1, width)
    t = np.clip((52.0 - lat) / (52.0 - 13.0), 0, 1)  # 0 at Oxford, 1 at Niamey
    wet = 1.0 + 0.6 * (38.0 - lon) / 48.0  # more rain in the west
    os.makedirs(OUT, exist_ok=True)
    srs = osr.SpatialReference()
    srs.ImportFromEPSG(4326)
    items = {}
    for name in NAMES:
        if name == "daylength":
            continue
        path = f"{OUT}/{name}.tif"
        ds = gdal.GetDriverByName("GTiff").Create(path, width, height, 12, gdal.GDT_Int16,
                                                  ["COMPRESS=DEFLATE"])
        ds.SetGeoTransform([west, 1.0, 0.0, top, 0.0, -1.0])
        ds.SetProjection(srs.ExportToWkt())
        ds.SetMetadataItem("NOTE", "SYNTHETIC sample data, not real climate")
        for b in range(12):
            v = (1 - t) * north[name][b] + t * south[name][b]
            if name == "rain":
                v = v * wet
            if name == "solar":
                v = v * 10  # stored in tenths, as packed rasters often are: the manifest scales it
            ds.GetRasterBand(b + 1).WriteArray(np.rint(np.broadcast_to(v, (height, width))))
            ds.GetRasterBand(b + 1).SetNoDataValue(-32768)
        ds = None
        items[name] = ({"path": f"{name}.tif", "scale": 0.1, "offset": 0} if name == "solar"
                       else f"{name}.tif")
    soil = np.ones((height, width), dtype=np.uint8)
    lat_all = np.broadcast_to(lat, (height, width))
    lon_all = np.broadcast_to(lon, (height, width))
    soil[(lat_all > 30) & (lat_all < 34)] = 3
    soil[(lat_all < 24) & (lon_all > 15)] = 2
    ds = gdal.GetDriverByName("GTiff").Create(f"{OUT}/soil.tif", width, height, 1, gdal.GDT_Byte,
                                              ["COMPRESS=DEFLATE"])
    ds.SetGeoTransform([west, 1.0, 0.0, top, 0.0, -1.0])
    ds.SetProjection(srs.ExportToWkt())
    ds.SetMetadataItem("NOTE", "SYNTHETIC sample data")
    ds.GetRasterBand(1).WriteArray(soil)
    ds.GetRasterBand(1).SetNoDataValue(255)
    ds = None
    with open(f"{OUT}/soils.csv", "w") as f:
        f.write("class,soil\n1,../../SOILS/DEEPLOAM.SOL\n2,../../SOILS/SAND.SOL\n"
                "3,../../SOILS/HEAVYCLY.SOL\n")
    manifest = {
        "description": "SYNTHETIC sample grid made by scripts/make_sample_grid.py: monthly "
                       "averages blended from the Oxford and Niamey sample files, not real climate",
        "kind": 2,
        "start": 1,
        "items": items,
    }
    with open(f"{OUT}/grid.json", "w") as f:
        json.dump(manifest, f, indent=2)
        f.write("\n")


main()
