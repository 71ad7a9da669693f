// The sample's climate files are what the CLIMATE program itself writes: each one is typed in
// again, answer by answer, from what the file holds, and the file CLIMATE stores must be the
// sample file byte for byte, with the same catalogue line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/climate_kind.h"
#include "common/files.h"
#include "common/number_format.h"
#include "tests/e2e/harness.h"

namespace tav::e2e {
namespace {

namespace fs = std::filesystem;

// The text after the first ":  " of an identification line.
std::string After(const std::string& line) {
    auto p = line.find(":  ");
    return p == std::string::npos ? std::string() : line.substr(p + 3);
}

std::string FieldAt(const std::string& line, int p) {
    return TrimRight(MidText(line, 6 * p - 5, 6));
}

int StartPeriod(const std::string& labels, const ClimateKindInfo& kind) {
    const std::string first = TrimRight(MidText(labels, 1, 5));
    if (kind.periodsPerYear != 12) return static_cast<int>(ReadNumber(first));
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 0; m < 12; ++m)
        if (first == months[m]) return m + 1;
    return 0;
}

// The answers that make CLIMATE write the file `lines` describes, from its main menu to the
// main menu again.
std::vector<std::string> AnswersFor(const std::vector<std::string>& lines,
                                    const ClimateKindInfo& kind, const std::string& base) {
    std::vector<std::string> a = {"1", std::to_string(kind.kind)};
    if (kind.kind == 2)
        a.push_back("2");  // another source than the FAO data set
    else
        a.insert(a.end(), {std::to_string(StartPeriod(lines[25], kind)), "1"});
    const std::string latitude = After(lines[4]);  // "52 N"
    const int degrees = static_cast<int>(ReadNumber(latitude));
    a.insert(a.end(),
             {After(lines[2]), "1", base, "1",
              std::to_string(latitude.find('S') != std::string::npos ? -degrees : degrees), "1"});
    for (int item = 1; item <= 11; ++item) {
        const std::string& values = lines[28 + 3 * (item - 1)];
        if (item == 5) {  // day lengths: the computed ones are accepted
            a.push_back("1");
            continue;
        }
        if (item == 6) a.push_back("1");  // solar radiation typed at the keyboard
        for (int p = 1; p <= 12; ++p) a.push_back(FieldAt(values, p));
        a.push_back("1");
    }
    // Identification texts in the order they are asked for: longitude, country, then lines 5-15.
    a.push_back(After(lines[5]));
    a.push_back(After(lines[3]));
    for (int i = 6; i <= 16; ++i) a.push_back(After(lines[i]));
    return a;
}

TEST(SampleClimateFiles, AreWhatClimateWritesFromTheirOwnValues) {
    int files = 0;
    for (int k = 1; k <= 6; ++k) {
        const ClimateKindInfo& kind = *ClimateKindInfoOf(k);
        const std::string dir = ClimateDirectory(kind);
        const auto catalogue = ReadAllLines(SourceDir() + "/sample/" + ClimateCataloguePath(kind));
        for (const auto& entry : fs::directory_iterator(SourceDir() + "/sample/" + dir)) {
            const std::string file = entry.path().filename().string();
            if (entry.path().extension() != kind.extension) continue;
            SCOPED_TRACE(dir + file);
            ++files;
            const std::string path = entry.path().string();
            const auto lines = ReadAllLines(path);
            ASSERT_EQ(lines.size(), 59u);
            const std::string base = file.substr(0, file.size() - 4);

            Scratch s(std::vector<std::string>{});
            auto answers = AnswersFor(lines, kind, base);
            answers.push_back("4");  // leave CLIMATE
            Result r = s.Execute("climate", e2e::Lines(answers));
            ASSERT_EQ(r.status, 0) << r.err;
            std::string original;
            for (const auto& l : lines) original += l + "\r\n";
            EXPECT_EQ(s.Read(dir + file), original);

            std::string listed;
            for (const auto& l : catalogue)
                if (l.rfind(file + " ", 0) == 0) listed = l;
            EXPECT_EQ(s.Read(ClimateCataloguePath(kind)), listed + "\r\n");
        }
    }
    EXPECT_EQ(files, 24);
}

}  // namespace
}  // namespace tav::e2e
