/*
 * Builds the climate input of a map cell from raw raster values. MakeClimateFrame works out once
 * what the cells share, including a day length table by whole latitude, and CellClimate then
 * combines that frame with one cell's values. A cell that cannot be represented returns a fault
 * code, and its output must then not be used, since it may be partly filled.
 */
#include "tav/map/cell_climate.h"

#include <bit>
#include <cmath>

#include "common/arith.h"
#include "common/climate_kind.h"
#include "common/number_format.h"
#include "formats/climate_file.h"
#include "formats/day_length.h"
#include "tav/map/manifest.h"

namespace tav::map {

ClimateFrame MakeClimateFrame(int kind, int start, const std::array<bool, 11>& present) {
    ClimateFrame f;
    f.kind = kind;
    f.start = start;
    f.present = present;
    const ClimateKindInfo& info = *ClimateKindInfoOf(kind);
    const auto labels = PeriodLabels(info, start);
    // Five blanks are added before the cut so that shorter labels also come out exactly five
    // characters long.
    for (int p = 0; p < 12; ++p) f.periodLabels[p] = (labels[p] + "     ").substr(0, 5);
    for (int lat = -60; lat <= 60; ++lat) {
        const auto texts = DayLengths(info, start, lat);
        for (int p = 0; p < 12; ++p) f.dayLengths[lat + 60][p] = Keep(ReadNumber(texts[p]));
    }
    return f;
}

int WholeLatitude(double latitude) {
    // Halves go to even under the default rounding mode: 42.5 gives 42 and 43.5 gives 44.
    return static_cast<int>(std::nearbyint(latitude));
}

CellFault CellClimate(const ClimateFrame& frame, const CellValues& values, double latitude,
                      ClimateInput& out, DayLengthMemo* memo) {
    // Nodata in any input makes the cell nodata, whatever else its values hold.
    for (int i = 0; i < 11; ++i)
        if (frame.present[i])
            for (int p = 0; p < 12; ++p)
                if (std::isnan(values[i * 12 + p])) return kCellNodata;
    out.siteName = "  grid cell";
    out.periodLabels = frame.periodLabels;
    for (int i = 0; i < 11; ++i) {
        Periods<float>& item = out.items[i];
        if (!frame.present[i]) {
            item.fill(0);
            continue;
        }
        for (int p = 0; p < 12; ++p) {
            const double v = values[i * 12 + p];
            if (i == kDaylength) {
                // A corrected day length: the text CLIMATE writes for the typed value.
                const float typed = Keep(v);
                const uint32_t bits = std::bit_cast<uint32_t>(typed);
                // `known` keeps an unused slot, whose bits are 0, from matching a typed value of
                // 0.
                if (memo && memo->known[p] && memo->typed[p] == bits) {
                    item[p] = memo->value[p];
                    continue;
                }
                const std::string text =
                    std::isfinite(typed) ? CorrectedDayLengthText(typed) : std::string();
                // The item index is added to the base code, so item 3 gives 6 + 3 = 9. Returning
                // here also keeps a failed value out of the memo.
                if (text.empty()) return static_cast<CellFault>(kCellItemBeyond + i);
                item[p] = Keep(ReadNumber(text));
                if (memo) {
                    memo->typed[p] = bits;
                    memo->value[p] = item[p];
                    memo->known[p] = true;
                }
            } else {
                // CLIMATE accepts only 0 to 1 for the flooding flag, before rounding.
                if (i == kFlood ? !(v >= 0 && v <= 1) : !FitsInt16(v))
                    return static_cast<CellFault>(kCellItemBeyond + i);
                item[p] = static_cast<float>(ToInt16(v));
            }
        }
    }
    if (!frame.present[kDaylength]) {
        if (std::isnan(latitude)) return kCellNoLatitude;
        // The limit is 60.5 because that still rounds to 60, the table's last row. Testing before
        // the conversion keeps huge or infinite latitudes from reaching the cast to int.
        if (!(std::fabs(latitude) <= 60.5)) return kCellBeyond60;
        const int lat = WholeLatitude(latitude);
        if (lat < -60 || lat > 60) return kCellBeyond60;
        // Replaces the zeros that the loop above stored for the absent item.
        out.items[kDaylength] = frame.dayLengths[lat + 60];
    }
    return kCellOk;
}

}  // namespace tav::map
