/*
 * Runs the command-line programs as a user would, each test in its own Scratch directory with
 * scripted standard input, and checks the exit status and the text that comes back. The tests tell
 * the endings apart by status: 0 for a normal end, 1 for an error report, 2 for unknown arguments,
 * 3 for input that ends before the menu is left.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/harness.h"

namespace tav::e2e {
namespace {

TEST(Torvadex, ExitLeavesCleanly) {
    Scratch s;
    Result r = s.Execute("torvadex", Lines({"9", "2.5", "5"}));
    EXPECT_EQ(r.status, 0) << r.err;
    auto sc = Screens(r.out);
    ASSERT_FALSE(sc.empty());
    EXPECT_NE(r.out.find("(5) Exit"), std::string::npos);
}

TEST(Torvadex, EndOfInputStopsWithItsOwnStatus) {
    Scratch s;
    Result r = s.Execute("torvadex", "");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("end of input"), std::string::npos);
}

TEST(Torvadex, StartsAProgramAndComesBackWhenItChainsHere) {
    Scratch s;
    // The climate program's option 2 hands control back to the main menu.
    Result r = s.Execute("torvadex", Lines({"4", "2", "5"}));
    EXPECT_EQ(r.status, 0) << r.err;
    // At least two screens are needed to tell a return to the menu from a run that merely stopped.
    EXPECT_GE(Screens(r.out).size(), 2u);
}

TEST(EveryProgram, AnswersHelpAndVersionWithoutTouchingTheDirectory) {
    for (const char* program : {"tav", "multitav", "phasetav", "climate", "torvadex"}) {
        SCOPED_TRACE(program);
        // An empty file list starts the directory empty, which the is_empty check below relies on.
        Scratch s(std::vector<std::string>{});
        Result help = s.Execute(program, "", {"--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.out.find("Usage:"), std::string::npos);
        Result version = s.Execute(program, "", {"--version"});
        EXPECT_EQ(version.status, 0);
        // rfind from position 0 can match only at the start, so the version line must open with
        // the program's name.
        EXPECT_EQ(version.out.rfind(std::string(program) + " ", 0), 0u);
        Result bad = s.Execute(program, "", {"--colour"});
        EXPECT_EQ(bad.status, 2);
        EXPECT_NE(bad.err.find("unknown arguments"), std::string::npos);
        EXPECT_TRUE(std::filesystem::is_empty(s.Dir()));
    }
}

TEST(EveryProgram, AMissingContextFileIsAnErrorReport) {
    Scratch s;
    Result r = s.Execute("tav", "", {"--chain", "NOSUCH.CTX"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("tav: error: cannot open NOSUCH.CTX"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace tav::e2e
