#include <gtest/gtest.h>

#include "tests/e2e/harness.h"

namespace tav::e2e {
namespace {

TEST(Torvadex, ExitLeavesCleanly) {
    Scratch s;
    Result r = s.run("torvadex", lines({"9", "2.5", "5"}));
    EXPECT_EQ(r.status, 0) << r.err;
    auto sc = screens(r.out);
    ASSERT_FALSE(sc.empty());
    EXPECT_NE(r.out.find("(5) Exit"), std::string::npos);
}

TEST(Torvadex, EndOfInputStopsWithItsOwnStatus) {
    Scratch s;
    Result r = s.run("torvadex", "");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("end of input"), std::string::npos);
}

TEST(Torvadex, StartsAProgramAndComesBackWhenItChainsHere) {
    Scratch s;
    // The climate program's option 2 hands control back to the main menu.
    Result r = s.run("torvadex", lines({"4", "2", "5"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_GE(screens(r.out).size(), 2u);
}

}  // namespace
}  // namespace tav::e2e
