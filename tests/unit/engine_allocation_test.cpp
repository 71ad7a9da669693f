// A prediction from files read once allocates nothing once its state and result have held a run
// of the same files: the engine's memos, the result's strings and lists keep their storage (a
// result whose warning list is longer than the one before it makes the new texts). The
// global operator new of this executable counts the allocations of the calling thread (not under
// AddressSanitizer, which brings its own).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "tav/engine/factors.h"
#include "tav/engine/prediction.h"
#include "tav/engine/run_driver.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TAV_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define TAV_SANITIZED 1
#endif
#endif

#ifdef TAV_SANITIZED
#define TAV_COUNTS_ALLOCATIONS 0
#else
#define TAV_COUNTS_ALLOCATIONS 1

namespace {
thread_local long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace tav {
namespace {

const std::string kSample = std::string(TAV_SOURCE_DIR) + "/sample/";

TEST(EngineAllocations, NonePerPredictionOnceWarm) {
#if !TAV_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "the sanitizer's allocator is not counted";
#else
    // Names longer than a string holds in place, so that a copy of one would allocate.
    struct Run {
        const char *plant, *soil, *climate;
        int kind;
    };
    const Run runs[] = {
        {"MAIZE.PLT", "DEEPLOAM.SOL", "MONTHS/ACTUAL/DESMOINE.CML", 1},
        {"WHEAT.PLT", "SAND.SOL", "MONTHS/AVERAGE/OXFORD.CMV", 2},
        {"SORGHUM.PLT", "FERRAL.SOL", "TENDAYS/ACTUAL/NIAMEY.CTL", 3},
        {"POTATO.PLT", "HEAVYCLY.SOL", "WEEKS/AVERAGE/DESMOINE.CWV", 6},
    };
    std::vector<ParsedPlant> plants;
    std::vector<ParsedSoil> soils;
    std::vector<ParsedClimate> climates;
    std::vector<PredictionFiles> files;
    for (const Run& r : runs) {
        plants.push_back(ParsePlantFile(kSample + "PLANTS/GENERAL/" + r.plant));
        soils.push_back(ParseSoilFile(kSample + "SOILS/" + r.soil));
        climates.push_back(ParseClimateFile(kSample + "CLIMATES/" + r.climate));
        PredictionFiles f;
        f.plantPath = plants.back().path;
        f.soilPath = soils.back().path;
        f.climatePath = climates.back().input.path;
        f.climateName = std::string("A CLIMATE NAMED AT LENGTH ") + r.climate;
        f.climateKind = r.kind;
        files.push_back(f);
    }
    EngineState state;
    LoadFactorNames(state);
    PredictionResult result;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // The first run takes the storage; the memos meet another plant, soil and climate.
        PredictParsed(state, files[i], plants[i], soils[i], climates[i], result);
        const long before = allocations;
        for (int again = 0; again < 3; ++again)
            PredictParsed(state, files[i], plants[i], soils[i], climates[i], result);
        EXPECT_EQ(allocations - before, 0) << runs[i].plant << " " << runs[i].climate;
        EXPECT_EQ(result.climateName, files[i].climateName);
    }
#endif
}

}  // namespace
}  // namespace tav
