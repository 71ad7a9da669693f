// CLIMATE refuses identification texts that the places showing them cannot hold, and the longest
// site name it takes stays on one line in TAV's listing and in the report's climate line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace tav::e2e {
namespace {

using Answers = std::vector<std::string>;

// A monthly actual file named `name`, all values 0, from the main menu's "1" to the site name
// (`sites`: every answer given at the site-name prompt) and the identification texts `texts`.
Answers MonthlyBuild(const Answers& sites, const std::string& name, const Answers& texts) {
    Answers a = {"1", "1", "1", "1"};
    a.insert(a.end(), sites.begin(), sites.end());
    a.insert(a.end(), {"1", name, "1", "10", "1"});
    for (int item = 1; item <= 11; ++item) {
        if (item == 5) {
            a.push_back("1");
            continue;
        }
        if (item == 6) a.push_back("1");
        for (int j = 0; j < 12; ++j) a.push_back("0");
        a.push_back("1");
    }
    a.insert(a.end(), texts.begin(), texts.end());
    return a;
}

const std::string kLongest(46, 'S');

TEST(ClimateSiteTexts, RefusedTextsAreAskedAgainWithTheReason) {
    Scratch s;
    const Answers texts = {"2 E",
                           "Land",
                           "1",
                           "100",
                           "1",
                           "Me",
                           "Today",
                           "Prov",
                           "Book",
                           "None",
                           std::string(51, 'r'),
                           std::string(50, 'r'),
                           "wet, cold",
                           "wet; cold",
                           "Line three"};
    Answers a = MonthlyBuild({kLongest + "X", kLongest}, "longsite", texts);
    a.push_back("4");
    Result r = s.Execute("climate", Lines(a));
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* message :
         {"      Site name too long (46 chars max.)", "      Remarks too long (50 chars max.)",
          "      Remarks may not hold commas"})
        EXPECT_NE(r.out.find(std::string("\n") + message + "\n"), std::string::npos) << message;

    const std::string file = s.Read("CLIMATES/MONTHS/ACTUAL/LONGSITE.CML");
    EXPECT_NE(file.find(" 1. CLIMATE site:  " + kLongest + "\r\n"), std::string::npos);
    EXPECT_NE(file.find("13. Remarks:  " + std::string(50, 'r') + "\r\n"), std::string::npos);
    EXPECT_NE(file.find("14. Remarks:  wet; cold\r\n"), std::string::npos);
    EXPECT_NE(file.find("15. Remarks:  Line three\r\n"), std::string::npos);

    // TAV: printer, ENTER, general plants, MAIZE, DEEPLOAM, monthly actual, the new file (third
    // in the catalogue's order), no name, then leave.
    Result t = s.Execute("tav", Lines({"1", "", "1", "2", "1", "1", "3", "", "6"}));
    ASSERT_EQ(t.status, 0) << t.err;
    const std::string listed =
        "       3    " + kLongest + std::string(60 - 13 - 46, ' ') + "LONGSITE.CML";
    EXPECT_NE(t.out.find("\n" + listed + "\n"), std::string::npos) << t.out;
    const std::string printed = s.Read("LPT1.PRN");
    const std::string climateLine = "     CLIMATE site:      " + kLongest +
                                    std::string(80 - 25 - 46, ' ') +
                                    "Data-file:    LONGSITE.CML\r\n";
    EXPECT_NE(printed.find("\n" + climateLine), std::string::npos);
}

}  // namespace
}  // namespace tav::e2e
