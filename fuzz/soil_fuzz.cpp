// Soil files as TAV reads and rates them, with the sample wheat's relationships.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/errors.h"
#include "common/text_out.h"
#include "fuzz/fuzz_support.h"
#include "tav/engine/soil.h"
#include "tests/support/step_reports.h"

// Serves the bytes as a soil file, then reads and rates it against relationships set by hand, so
// that only the soil values vary with the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tav::fuzz::Serve("SOILS/FUZZ.SOL", data, size);
    tav::StringOut report;
    tav::ChainContext context;
    context.reportMode = "FULL";
    tav::RunContext run{context,    report,     nullptr,   "PLANTS/GENERAL/FUZZ.PLT",
                        "FUZZ.PLT", "FUZZ.SOL", "FUZZ.CML"};
    tav::EngineState e;
    // A plain relationship for every soil factor: breakpoints 0, 50, 999 with ratings 2, 9.
    for (int f = 1; f <= 11; ++f) {
        e.T[f][1] = 0, e.T[f][2] = 50, e.T[f][3] = 999;
        e.T[f][11] = 2, e.T[f][12] = 9;
    }
    // Must follow the loop above, since it replaces row 11's breakpoints with 1 to 8 and its
    // ratings with 9; column 3, for instance, goes from 999 to 3.
    for (int k = 1; k <= 8; ++k) e.T[11][k] = static_cast<float>(k), e.T[11][10 + k] = 9;
    e.T[4][21] = 100, e.T[4][22] = 120;
    try {
        tav::ReadSoilFile(e, run);
        tav::RateSoilFactors(e, run);
        tav::RateSoilQuality(e, run, 11);
    } catch (const tav::FatalError&) {
        // A refused file is an accepted outcome, so the values are not checked.
        return 0;
    }
    for (float v : {e.Dv, e.DAv, e.DBv, e.DIv, e.RA, e.RB})
        if (std::isnan(v)) std::abort();
    return 0;
}
