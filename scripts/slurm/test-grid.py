#!/usr/bin/python3
"""Writes a synthetic climate grid for the cluster tests: one GeoTIFF of 12 bands per climate item
and the manifest grid.json, every cell holding a climate file's values with rainfall varied by row
and the temperatures by column, so that the map's cells differ.

    test-grid.py CLIMATE_FILE KIND OUTDIR WIDTH HEIGHT
"""
import array
import sys

from osgeo import gdal, osr

ITEMS = ["rain", "evap", "irrig", "flood", "daylength", "solar", "tmax", "tmin", "tlow", "wind",
         "wind_max"]


def climate_values(path):
    """The twelve values of each of the eleven items, from the data part of a climate file."""
    lines = open(path, encoding="latin-1").read().split("*** DATA", 1)[1].splitlines()
    values = [[float(v) for v in lines[i + 1].split()]
              for i, line in enumerate(lines) if line.startswith("CLIM")]
    if len(values) != 11 or any(len(v) != 12 for v in values):
        sys.exit(f"{path}: not eleven items of twelve values")
    return values


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    climate, kind, outdir = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    width, height = int(sys.argv[4]), int(sys.argv[5])
    values = climate_values(climate)
    gdal.UseExceptions()
    srs = osr.SpatialReference()
    srs.ImportFromEPSG(4326)
    for n, name in enumerate(ITEMS):
        ds = gdal.GetDriverByName("GTiff").Create(f"{outdir}/{name}.tif", width, height, 12,
                                                  gdal.GDT_Float32)
        ds.SetGeoTransform([-95.0, 0.01, 0.0, 42.5, 0.0, -0.01])
        ds.SetProjection(srs.ExportToWkt())
        for band in range(12):
            cells = array.array("f")
            for row in range(height):
                for col in range(width):
                    v = values[n][band]
                    if name == "rain":
                        v += 3 * (row % 40)
                    elif name in ("tmax", "tmin", "tlow"):
                        v += col % 9 - 4
                    cells.append(v)
            ds.GetRasterBand(band + 1).WriteRaster(0, 0, width, height, cells.tobytes())
        ds = None
    items = ",".join(f'"{name}":"{name}.tif"' for name in ITEMS)
    with open(f"{outdir}/grid.json", "w", encoding="ascii") as manifest:
        manifest.write(f'{{"kind":{kind},"start":1,"items":{{{items}}}}}\n')


main()
