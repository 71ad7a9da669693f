// Climate files as TAV reads them, then the development units and the water balance on what was
// read: no input may crash them or bring a NaN or an infinity into their results.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/climate_kind.h"
#include "common/errors.h"
#include "common/text_out.h"
#include "fuzz/fuzz_support.h"
#include "tav/engine/climate_page.h"
#include "tav/engine/development_units.h"
#include "tav/engine/water_balance.h"
#include "tests/support/step_reports.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first 16 bytes, when there are so many, set soil and plant values; the rest is the file.
    float values[4] = {40, 30, 15, 0.9f};
    if (size >= 16) {
        std::memcpy(values, data, 16);
        data += 16;
        size -= 16;
    }
    tav::fuzz::Serve("CLIMATES/MONTHS/AVERAGE/FUZZ.CMV", data, size);
    tav::StringOut report;
    tav::ChainContext context;
    tav::SetClimateSlots(context, *tav::ClimateKindInfoOf(2), "");
    tav::RunContext run{context, report, nullptr, "", "", "", "FUZZ.CMV"};
    tav::EngineState e;
    try {
        tav::ReadClimateFile(e, run);
    } catch (const tav::FatalError&) {
        return 0;
    }
    for (float& v : values)
        if (!std::isfinite(v)) v = 0;
    e.RA = values[0], e.RB = values[1], e.S[37] = values[2], e.S[38] = values[2];
    e.DAv = values[0], e.DBv = values[1], e.S[39] = values[2], e.S[40] = 0, e.S[41] = 5;
    e.T[19][21] = values[3];
    e.T[18][1] = 4, e.T[18][2] = 15, e.T[18][3] = values[3], e.T[18][4] = 32;
    e.T[18][21] = values[2];
    for (int p = 1; p <= 12; ++p) e.dlfPc[p] = values[3];
    try {
        tav::ComputeDevelopmentUnits(e, 30, false);
        tav::ComputeWaterBalance(e, true, 30);
    } catch (const tav::FatalError&) {
        return 0;  // values beyond the single-precision range are refused with a message
    }
    for (int p = 1; p <= 12; ++p)
        if (!std::isfinite(e.aetcf[p])) std::abort();
    return 0;
}
