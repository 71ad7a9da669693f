// CLIMATE stores a new climate file only together with its catalogue line: a catalogue that
// cannot be written is found before the first value is asked, and a store that fails leaves no
// climate file behind and keeps the typed answers in a recovery file that types them in again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/climate_session.h"
#include "tests/e2e/harness.h"

namespace fs = std::filesystem;

namespace tav::e2e {
namespace {

const char* kCatalogue = "CLIMATES/MONTHS/ACTUAL/MLCLIMES.NAM";
const char* kFile = "CLIMATES/MONTHS/ACTUAL/ALPHA.CML";

std::vector<std::string> Leftovers(const Scratch& s) {
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(s.Dir())) {
        const std::string ext = e.path().extension().string();
        if (ext == ".NEW" || ext == ".TMP") found.push_back(e.path().string());
    }
    return found;
}

TEST(ReliabilityClimateStore, AStoreThatFailsLeavesNoFileAndKeepsTheAnswers) {
    Scratch s;
    const std::string catalogue = s.Read(kCatalogue);
    // A catalogue that cannot be read when the file is stored: a directory in its place.
    s.Remove(kCatalogue);
    fs::create_directories(s.Path(kCatalogue));
    Result r = s.Execute("climate", ClimateSession("alpha", "Alpha site"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(kCatalogue), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the typed answers are saved in ALPHA.REC (climate < ALPHA.REC"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(s.Exists(kFile));
    EXPECT_EQ(Leftovers(s), std::vector<std::string>{});
    EXPECT_EQ(r.out.find("Your climate file has now been stored"), std::string::npos);
    EXPECT_EQ(s.Read("ALPHA.REC"), ClimateSession("alpha", "Alpha site"));

    // Once the catalogue is back, the recovery file types the whole build in again.
    fs::remove(s.Path(kCatalogue));
    s.Write(kCatalogue, catalogue);
    r = s.Execute("climate", s.Read("ALPHA.REC"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(s.Exists(kFile));
    EXPECT_NE(s.Read(kCatalogue).find("ALPHA.CML       Alpha site\r\n"), std::string::npos);
}

TEST(ReliabilityClimateStore, ACatalogueThatCannotBeWrittenIsFoundBeforeTheFirstValue) {
    Scratch s;
    const std::string catalogue = s.Read(kCatalogue);
    fs::permissions(s.Path(kCatalogue), fs::perms(0444));
    Result r = s.Execute("climate", ClimateSession("alpha", "Alpha site"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              std::string("climate: error: cannot replace ") + kCatalogue + ": it is read-only\n");
    EXPECT_EQ(r.out.find("CLIM 1. Rainfall"), std::string::npos);  // no value was asked
    EXPECT_EQ(s.Read(kCatalogue), catalogue);
    EXPECT_EQ(fs::status(s.Path(kCatalogue)).permissions(), fs::perms(0444));
    EXPECT_FALSE(s.Exists(kFile));
    EXPECT_EQ(Leftovers(s), std::vector<std::string>{});
}

TEST(ReliabilityClimateStore, AFileLeftByAStoppedStoreIsOfferedForItsCatalogue) {
    // A store stopped between its two renames: the climate file is in place, its catalogue line
    // is not, and the note of the store is still there.
    for (int answer : {1, 0}) {
        SCOPED_TRACE(answer);
        Scratch s;
        const std::string catalogue = s.Read(kCatalogue);
        s.Write(kFile, s.Read("CLIMATES/MONTHS/ACTUAL/OXFORD.CML"));
        s.Write("CLIMATE.JNL",
                std::string(kFile) + "\r\nALPHA.CML\r\n" + kCatalogue + "\r\nAlpha site\r\n");
        Result r = s.Execute("climate", Lines({std::to_string(answer), "4"}));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(std::string("The climate file ") + kFile), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Enter it in the catalogue now (1,0)?"), std::string::npos);
        EXPECT_EQ(s.Read(kCatalogue),
                  answer == 1 ? "ALPHA.CML       Alpha site\r\n" + catalogue : catalogue);
        EXPECT_TRUE(s.Exists(kFile));
        EXPECT_FALSE(s.Exists("CLIMATE.JNL"));
        // Asked once: the next start goes straight to the main menu.
        r = s.Execute("climate", Lines({"4"}));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.find("Enter it in the catalogue now"), std::string::npos);
    }
}

}  // namespace
}  // namespace tav::e2e
