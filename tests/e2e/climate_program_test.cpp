#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace tav::e2e {
namespace {

using Answers = std::vector<std::string>;

void Append(Answers& a, const Answers& more) {
    a.insert(a.end(), more.begin(), more.end());
}

// One data set as the user types it.
struct Build {
    int kind;
    int start;  // not asked for kind 2
    std::string site;
    std::string name;
    int latitude;
    int source = 2;      // kind 2 only: 1 FAO data set, 2 another source
    int solarTable = 0;  // 0: item 6 typed at the keyboard
    int solarStation = 0;
};

// A plausible value for item i, column j (frost in the temperatures, whole and decimal values).
std::string Value(int item, int j) {
    switch (item) {
        case 1:
            return std::to_string(20 + (j * 37) % 90);
        case 2:
            return std::to_string(40 + j * 9);
        case 3:
            return j % 4 == 0 ? "25" : "0";
        case 4:
            return j == 7 ? "1" : "0";
        case 6:
            return std::to_string(7000 + j * 100);  // FAO units: cal/cm^2/day
        case 7:
            return std::to_string(8 + j) + ".5";
        case 8:
            return std::to_string(j - 4);
        case 9:
            return std::to_string(j - 9);
        case 10:
            return std::to_string(10 + j % 3);
        default:
            return std::to_string(60 + j * 2);
    }
}

Answers ItemAnswers(const Build& b, int item) {
    Answers a;
    if (item == 5) return {"1"};
    if (item == 6 && !(b.kind == 2 && b.source == 1)) {
        if (b.solarTable != 0)
            return {"2", std::to_string(b.solarTable), std::to_string(b.solarStation), "1"};
        a.push_back("1");
    }
    for (int j = 1; j <= 12; ++j) a.push_back(Value(item, j));
    a.push_back("1");
    return a;
}

Answers Identification() {
    return {"147 19 E",    "Australia",  "94029",
            "27",          "30",         "R. Tester",
            "22 Dec 2026", "Bureau",     "Normals 1991-2020",
            "Orchards",    "Remark one", "",
            "Remark three"};
}

// From the main menu's "1" to the identification texts of one build.
Answers BuildAnswers(const Build& b) {
    Answers a = {"1", std::to_string(b.kind)};
    if (b.kind == 2)
        a.push_back(std::to_string(b.source));
    else
        Append(a, {std::to_string(b.start), "1"});
    Append(a, {b.site, "1", b.name, "1", std::to_string(b.latitude), "1"});
    for (int item = 1; item <= 11; ++item) Append(a, ItemAnswers(b, item));
    Append(a, Identification());
    return a;
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
    return n;
}

// Every line ends with CR LF.
bool CrLfOnly(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    return !text.empty() && text.back() == '\n';
}

TEST(ClimateProgram, EachKindWritesItsFileAndCatalogueFromNothing) {
    struct Case {
        Build build;
        std::string file;
        std::string catalogue;
    } cases[] = {
        {{1, 11, "Hobart (Ellerslie Road)", "hobart", -43, 2, 3, 15},
         "CLIMATES/MONTHS/ACTUAL/HOBART.CML",
         "CLIMATES/MONTHS/ACTUAL/MLCLIMES.NAM"},
        {{2, 1, "Alice Springs", "Alice", -24, 1},
         "CLIMATES/MONTHS/AVERAGE/ALICE.CMV",
         "CLIMATES/MONTHS/AVERAGE/MVCLIMES.NAM"},
        {{3, 30, "Karachi airport", "krc-1", 25, 2, 1, 8},
         "CLIMATES/TENDAYS/ACTUAL/KRC-1.CTL",
         "CLIMATES/TENDAYS/ACTUAL/TLCLIMES.NAM"},
        {{4, 1, "Equator", "Eq", 0},
         "CLIMATES/TENDAYS/AVERAGE/EQ.CTV",
         "CLIMATES/TENDAYS/AVERAGE/TVCLIMES.NAM"},
        {{5, 50, "Stanley", "stanley8", -52, 2, 2, 15},
         "CLIMATES/WEEKS/ACTUAL/STANLEY8.CWL",
         "CLIMATES/WEEKS/ACTUAL/WLCLIMES.NAM"},
        {{6, 1, "Northern limit", "north60", 60},
         "CLIMATES/WEEKS/AVERAGE/NORTH60.CWV",
         "CLIMATES/WEEKS/AVERAGE/WVCLIMES.NAM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Scratch s(std::vector<std::string>{});  // empty: every directory is made on the way
        Answers a = BuildAnswers(c.build);
        a.push_back("4");
        Result r = s.Execute("climate", Lines(a));
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_TRUE(s.Exists(c.file));
        const std::string text = s.Read(c.file);
        EXPECT_TRUE(CrLfOnly(text));
        EXPECT_EQ(Count(text, "\r\n"), 59);
        const std::string base = c.file.substr(c.file.rfind('/') + 1);
        EXPECT_EQ(CompareGolden(Readable(text), "climate_prog/" + base + ".txt"), "");
        std::string line = base;
        line.resize(16, ' ');
        EXPECT_EQ(s.Read(c.catalogue), line + c.build.site + "\r\n");
        // The FAO source never offers the help for solar radiation.
        EXPECT_EQ(Count(r.out, "Choose mode of data-entry:") > 0, c.build.source != 1);
    }
}

TEST(ClimateProgram, WholeSessionWithRefusalsAndCorrections) {
    Scratch s({"sample", "tests/fixtures/climate_prog"});
    Answers a = {"0", "1", "7", "1"};     // menu and kind out of range, then monthly actual
    Append(a, {"13", "2.5", "11", "0"});  // start out of range, not whole, then not confirmed
    Append(a, {"3", "1"});                // March
    Append(a, {"Bravo Creek", "0", "Bravo Creek, upper", "1"});
    Append(a, {"toolongname", "../x", "", "."});              // refused names
    Append(a, {"charlie", "1"});                              // CHARLIE.CML is in use
    Append(a, {"bravo", "0", "bravo", "1"});                  // not confirmed, then BRAVO.CML
    Append(a, {"61", "-43", "2", "0", "-43.5", "-43", "1"});  // latitude
    Build b{1, 3, "", "", -43};
    // Item 1: column 3 corrected to 2.5 (shown as typed, stored as 2) after a column out of range.
    Answers item1;
    for (int j = 1; j <= 12; ++j) item1.push_back(Value(1, j));
    Append(item1, {"0", "0", "3", "2.5", "1"});
    Append(a, item1);
    for (int item = 2; item <= 3; ++item) Append(a, ItemAnswers(b, item));
    Answers item4 = {"1.5", "0.5"};  // refused, then accepted and stored as 0
    for (int j = 2; j <= 12; ++j) item4.push_back(Value(4, j));
    item4.push_back("1");
    Append(a, item4);
    Append(a, {"0", "12", "12.345", "1"});      // item 5: December's day length corrected
    Append(a, {"2", "4", "3", "0", "9", "1"});  // the help: Australia, Sydney
    for (int item = 7; item <= 11; ++item) Append(a, ItemAnswers(b, item));
    Append(a, Identification());
    Append(a, {"5", "4"});
    Result r = s.Execute("climate", Lines(a));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(CompareGolden(r.out, "climate_prog/session_transcript.txt"), "");
    EXPECT_EQ(CompareGolden(Readable(s.Read("CLIMATES/MONTHS/ACTUAL/BRAVO.CML")),
                            "climate_prog/session_BRAVO.CML.txt"),
              "");
    EXPECT_EQ(s.Read("CLIMATES/MONTHS/ACTUAL/MLCLIMES.NAM"),
              "ALPHA.CML       Alpha Flats\r\nBRAVO.CML       Bravo Creek, upper\r\n"
              "CHARLIE.CML     Charlie Creek\r\n");
    // The file that was in use is untouched, and no work file is left.
    EXPECT_EQ(s.Read("CLIMATES/MONTHS/ACTUAL/CHARLIE.CML"),
              "***CLIMATE FILE*** - CHARLIE.CML  -  (MONTHS - ACTUAL)\r\n");
    EXPECT_FALSE(s.Exists("CLIMATES/MONTHS/ACTUAL/MLCLIMES.TMP"));
    EXPECT_FALSE(s.Exists("x.CML"));
    EXPECT_GT(Count(r.out, "\nFilename too long\n"), 0);
    EXPECT_GT(Count(r.out, "\nFilename not allowed (empty, or with a path)\n"), 0);
    EXPECT_GT(Count(r.out, "\n      Your chosen full filename is already in use\n"), 0);
}

TEST(ClimateProgram, FaoAverageThenActualFileInOneRun) {
    Scratch s(std::vector<std::string>{});
    Answers a = BuildAnswers({2, 1, "Fao site", "fao", 10, 1});
    Append(a, BuildAnswers({1, 1, "Plain site", "plain", 10, 2, 1, 16}));
    a.push_back("4");
    Result r = s.Execute("climate", Lines(a));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string fao = s.Read("CLIMATES/MONTHS/AVERAGE/FAO.CMV");
    const std::string plain = s.Read("CLIMATES/MONTHS/ACTUAL/PLAIN.CML");
    // Evaporation x 1.2, solar radiation x 0.0418 (7500 gives 313), winds x 3.6.
    EXPECT_NE(fao.find("CLIM 2. Evaporation (mm)\r\n 59    70    80    91    102   113"),
              std::string::npos);
    EXPECT_NE(fao.find("(MJ/m^2/day)\r\n 297   301   305   309   313   318"), std::string::npos);
    EXPECT_NE(fao.find("(km/hr)\r\n 40    43    36    40    43    36"), std::string::npos);
    // The second file is not converted, and its solar values come from Singapore.
    EXPECT_NE(plain.find("CLIM 2. Evaporation (mm)\r\n 49    58    67    76"), std::string::npos);
    EXPECT_NE(plain.find("(MJ/m^2/day)\r\n 16    17    18    19    18    18    17    17    18    "
                         "18    17    17\r\n"),
              std::string::npos);
    EXPECT_EQ(Count(r.out, "Choose mode of data-entry:"), 2);  // shown and answered, once
    EXPECT_EQ(s.Read("CLIMATES/MONTHS/AVERAGE/MVCLIMES.NAM"), "FAO.CMV         Fao site\r\n");
}

TEST(ClimateProgram, MenuExits) {
    {
        // Option 2 starts the main menu with a fresh context.
        Scratch s({"sample"});
        Result r = s.Execute("climate", Lines({"9", "2", "5"}));  // "5" leaves the main menu
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("TORVADEX  -  predicting plant performance"), std::string::npos);
        EXPECT_FALSE(s.Exists("CHAIN.CTX"));
    }
    for (const char* option : {"3", "4"}) {
        // Options 3 and 4 end the program.
        SCOPED_TRACE(option);
        Scratch s({"sample"});
        Result r = s.Execute("climate", Lines({option}));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.find("TORVADEX  -"), std::string::npos);
    }
}

}  // namespace
}  // namespace tav::e2e
