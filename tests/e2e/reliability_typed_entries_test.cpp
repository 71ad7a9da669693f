// Typed answers that are not what a menu asks for: numbers beyond 16 bits (which would select an
// option if they were cut to 16 bits: 65537 and -65535 to 1, 65536 to 0), beyond the single
// precision range, not whole, or not numbers at all. Every menu and the file chooser shows itself
// again; nothing is selected and nothing is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace tav::e2e {
namespace {

// Answers that no menu takes; the last six are refused as numbers ("Please type a number.") and
// the prompt asked again.
const std::vector<std::string> kJunk = {"65537", "-65535", "65536", "1e9", "1.0000001", "1e20",
                                        "1e40",  "nan",    "inf",   "0x1", "1,5",       "--1"};

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(ReliabilityTypedEntries, NoMenuTakesAnAnswerItDoesNotOffer) {
    struct Case {
        const char* program;
        std::vector<std::string> answers;
    } cases[] = {
        {"torvadex", kJunk + std::vector<std::string>{"5"}},
        {"multitav", kJunk + std::vector<std::string>{"5"}},
        {"phasetav", kJunk + std::vector<std::string>{"5"}},
        {"climate", kJunk + std::vector<std::string>{"3"}},
        // TAV: the destination screen, the plant type menu, the plant listing (999 quits to the
        // options menu), the options menu (6 ends TAV).
        {"tav", kJunk + std::vector<std::string>{"1", ""} + kJunk + std::vector<std::string>{"1"} +
                    kJunk + std::vector<std::string>{"999"} + kJunk +
                    std::vector<std::string>{"6"}},
    };
    for (const Case& c : cases) {
        Scratch s({"sample"});
        Result r = s.Execute(c.program, Lines(c.answers));
        EXPECT_EQ(r.status, 0) << c.program << ": " << r.err;
        EXPECT_TRUE(r.err.empty()) << c.program << ": " << r.err;
        EXPECT_GT(Count(r.out, "Please type a number."), 0) << c.program;
        EXPECT_FALSE(s.Exists("LPT1.PRN")) << c.program;
        EXPECT_FALSE(s.Exists("MULTFILE.TMP")) << c.program;
        EXPECT_FALSE(s.Exists("CHAIN.CTX")) << c.program;
    }
}

}  // namespace
}  // namespace tav::e2e
