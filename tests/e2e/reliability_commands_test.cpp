// The command line with input it cannot use: files cut short, names and bytes it must not pass on
// raw, and what `tav check` and `climate import` cannot check or finish.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/suite_checks.h"

namespace tav::e2e {
namespace {

using suite::countOf;

const std::string kPlant = "PLANTS/GENERAL/MAIZE.PLT";
const std::string kSoil = "SOILS/DEEPLOAM.SOL";
const std::string kClimate = "CLIMATES/MONTHS/ACTUAL/OXFORD.CML";

// The text up to (not including) the first `marker`, moved on by `extra` bytes.
std::string cutAt(const std::string& text, const std::string& marker, long extra = 0) {
    const auto at = text.find(marker);
    EXPECT_NE(at, std::string::npos) << marker;
    return text.substr(0, at + static_cast<std::size_t>(extra));
}

// The number (from 1) of the line that holds `marker`.
long lineOf(const std::string& text, const std::string& marker) {
    const auto at = text.find(marker);
    EXPECT_NE(at, std::string::npos) << marker;
    return 1 + static_cast<long>(countOf(text.substr(0, at), "\n"));
}

struct CutFile {
    const char* what;
    std::string plant, soil, climate;  // the run's files (a cut one among them)
    bool fails;                        // an error (status 1), else a warning (status 0)
    std::string message;               // on stderr after "tav: ", also in the JSON's warnings
};

TEST(ReliabilityCommands, FilesCutShortAreNeverASilentSuccess) {
    Scratch s;
    const std::string climate = s.read(kClimate);
    const std::string soil = s.read(kSoil);
    const std::string plant = s.read(kPlant);
    // Cut inside the values line of item 7 (after its fifth value), after the values of item 9,
    // and in the last line of the file.
    s.write("CUT7.CML", cutAt(climate, "CLIM 7.") +
                            cutAt(climate.substr(climate.find("CLIM 7.")), " 6     8", 6));
    s.write("CUT9.CML", cutAt(climate, "CLIM10."));
    s.write("CUTEND.CML", climate.substr(0, climate.size() - 3));
    // A soil file cut inside the line of item 39, one whose last value is cut off, a plant file
    // cut in its last line and one whose last data line is empty.
    s.write("CUT.SOL", cutAt(soil, "    39. DRWC A", 20));
    s.write("NOVALUE.SOL", cutAt(soil, "    41. DRWC I", 58) + "\r\n");
    s.write("CUT.PLT", plant.substr(0, plant.size() - 8));
    s.write("EMPTY.PLT", plant.substr(0, plant.rfind("\r\n", plant.size() - 3) + 2) + "\r\n");
    const long soilLines = 1 + static_cast<long>(countOf(s.read("CUT.SOL"), "\n"));
    const long plantLines = 1 + static_cast<long>(countOf(plant, "\n")) - 1;
    const std::string midLine =
        "warning: the file ends in mid-line (its last line has no line end): it may be cut short";

    const std::vector<CutFile> cases = {
        {"item 7 cut after its fifth value", kPlant, kSoil, "CUT7.CML", true,
         "CUT7.CML:" + std::to_string(lineOf(climate, "CLIM 7.") + 1) +
             ": item 7 has 5 of its twelve values (no value for periods 6 to 12); items 8 to 11 "
             "are missing (the file ends at line " +
             std::to_string(lineOf(climate, "CLIM 7.") + 1) +
             "; items 1 to 11 each need a \"CLIM\" line and a line of twelve values): the file "
             "may be cut short"},
        {"no items 10 and 11", kPlant, kSoil, "CUT9.CML", true,
         "CUT9.CML:" + std::to_string(lineOf(climate, "CLIM10.") - 1) +
             ": items 10 and 11 are missing (the file ends at line " +
             std::to_string(lineOf(climate, "CLIM10.") - 1) +
             "; items 1 to 11 each need a \"CLIM\" line and a line of twelve values): the file "
             "may be cut short"},
        {"a climate file cut in its last value", kPlant, kSoil, "CUTEND.CML", false,
         "CUTEND.CML:" + std::to_string(countOf(climate, "\n")) + ": " + midLine},
        {"a soil file cut in mid-line", kPlant, "CUT.SOL", kClimate, false,
         "CUT.SOL:" + std::to_string(soilLines) + ": " + midLine},
        {"a soil file whose last value is cut off", kPlant, "NOVALUE.SOL", kClimate, false,
         "NOVALUE.SOL:" + std::to_string(lineOf(soil, "    41. DRWC I")) +
             ": warning: the last data line (item 41) holds no value in columns 60 to 64: the "
             "file may be cut short"},
        {"a plant file cut in mid-line", "CUT.PLT", kSoil, kClimate, false,
         "CUT.PLT:" + std::to_string(plantLines) + ": " + midLine},
        {"a plant file whose last data line is empty", "EMPTY.PLT", kSoil, kClimate, false,
         "EMPTY.PLT:" + std::to_string(plantLines) +
             ": warning: the last data line of the last relationship block holds no value: the "
             "file may be cut short"},
    };
    for (const CutFile& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> files = {"--plant", c.plant,     "--soil",
                                                c.soil,    "--climate", c.climate};
        std::vector<std::string> args = {"predict", "--format", "json"};
        args.insert(args.end(), files.begin(), files.end());
        const Result predict = s.run("tav", "", args);
        EXPECT_EQ(predict.status, c.fails ? 1 : 0) << predict.err;
        EXPECT_EQ(predict.err, "tav: " + c.message + "\n");
        std::string warning = c.message;
        const auto tag = warning.find("warning: ");
        if (tag != std::string::npos) warning.erase(tag, 9);
        if (!c.fails) {
            EXPECT_NE(predict.out.find("\"" + warning + "\""), std::string::npos);
        }

        // A batch: the run is an error row, or its warnings carry the note; the line on stderr
        // comes once however many runs read the file.
        const Result batch =
            s.run("tav", "",
                  {"batch", "--format", "csv", "--quiet", "--plants", c.plant + "," + c.plant,
                   "--soils", c.soil, "--climates", c.climate});
        EXPECT_EQ(batch.status, c.fails ? 1 : 0) << batch.err;
        EXPECT_EQ(countOf(batch.err, "tav: " + c.message + "\n"), c.fails ? 2u : 1u) << batch.err;
        if (c.fails) {
            EXPECT_EQ(countOf(batch.out, ",error"), 2u) << batch.out;
        }
    }

    // `tav check` finds every one of them (the files moved into the folders it looks in).
    Scratch t;
    t.write("CLIMATES/MONTHS/ACTUAL/CUT7.CML", s.read("CUT7.CML"));
    t.write("SOILS/CUT.SOL", s.read("CUT.SOL"));
    t.write("PLANTS/GENERAL/EMPTY.PLT", s.read("EMPTY.PLT"));
    const Result check = t.run("tav", "", {"check"});
    EXPECT_EQ(check.status, 1);
    for (const std::string& expected :
         {"CLIMATES/MONTHS/ACTUAL/CUT7.CML:" + std::to_string(lineOf(climate, "CLIM 7.") + 1) +
              ": item 7 has no value for period 6",
          "SOILS/CUT.SOL:" + std::to_string(soilLines) + ": " + midLine.substr(9),
          "PLANTS/GENERAL/EMPTY.PLT:" + std::to_string(plantLines) +
              ": the last data line of the last relationship block holds no value"})
        EXPECT_NE(check.out.find(expected), std::string::npos) << expected << "\n" << check.out;
}

}  // namespace
}  // namespace tav::e2e
