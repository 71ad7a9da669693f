/*
 * Checks the console, which keeps a screen of 25 rows by 80 columns and here takes its answers
 * from a script. In plain mode it writes the whole screen as a snapshot when it waits for an
 * answer, before clearing and on a flush; in ANSI mode it writes escape sequences instead. The
 * tests look at RowText for what stands on the screen and at Output for what reached the file. The
 * last two cover the menu number and clock helpers.
 */
#include "common/console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/errors.h"

namespace tav {
namespace {

// A plain-mode console fed from a list of answers, its output kept in a temporary file.
struct TestConsole {
    // Members are built in declaration order, so the file and the script exist before the console
    // that uses them, and they outlive it.
    explicit TestConsole(std::vector<std::string> answers, bool ansi = false)
        : holder{std::tmpfile()},
          file(holder.f),
          in(std::move(answers)),
          screen(in, file, ansi, SystemClock()) {}
    std::string Output() {
        screen.Flush();
        std::string s;
        // A C stream that was written to must be repositioned before it is read.
        std::rewind(file);
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, file)) > 0) s.append(buf, n);
        return s;
    }
    struct Holder {  // closed after the console is gone
        std::FILE* f;
        ~Holder() { std::fclose(f); }
    } holder;
    std::FILE* file;
    ScriptInput in;
    Console screen;
};

TEST(Console, PlacesTextAtRowAndColumn) {
    TestConsole t({});
    t.screen.Locate(6, 24);
    t.screen.Print("Do you want the output to go to:");
    t.screen.Locate(8, 28);
    t.screen.Print("(1)  Printer ?");
    EXPECT_EQ(t.screen.RowText(6), std::string(23, ' ') + "Do you want the output to go to:");
    EXPECT_EQ(t.screen.RowText(8).substr(27), "(1)  Printer ?");
    t.screen.LocateRow(10);  // the column stays where it was
    t.screen.Print("x");
    // The 14 characters printed from column 28 left the cursor at column 42.
    EXPECT_EQ(t.screen.RowText(10), std::string(41, ' ') + "x");
}

TEST(Console, WrapsAtColumn80AndScrollsAtTheBottom) {
    TestConsole t({});
    t.screen.Locate(1, 79);
    t.screen.Print("abc");
    // Columns 79 and 80 take "ab"; "c" goes on at column 1 of the next row.
    EXPECT_EQ(t.screen.RowText(1), std::string(78, ' ') + "ab");
    EXPECT_EQ(t.screen.RowText(2), "c");
    t.screen.Locate(25, 1);
    t.screen.Print("bottom").EndLine();
    t.screen.Print("below");
    EXPECT_EQ(t.screen.RowText(24), "bottom");
    EXPECT_EQ(t.screen.RowText(25), "below");
    EXPECT_EQ(t.screen.RowText(1), "c");  // row 2 moved up
}

TEST(Console, SnapshotsWhenWaitingForAnAnswerAndBeforeClearing) {
    TestConsole t({"3"});
    t.screen.Locate(2, 5);
    t.screen.Print("Menu");
    t.screen.Locate(3, 1);
    double x = t.screen.InputNumber("Enter no.:  ");
    EXPECT_EQ(x, 3);
    t.screen.Clear();
    t.screen.Print("after");
    std::string out = t.Output();
    // First snapshot: before the answer is read; second: with the echoed answer, before clearing.
    EXPECT_EQ(out,
              "--- screen ---\n\n    Menu\nEnter no.:\n"
              "--- screen ---\n\n    Menu\nEnter no.:  3\n"
              "--- screen ---\nafter\n");
}

TEST(Console, RefusesNonNumbersAndAsksAgainOnTheNextRow) {
    TestConsole t({"abc", "", "12"});
    EXPECT_EQ(t.screen.InputNumber("No.: "), 0);  // "abc" refused, ENTER alone is 0
    EXPECT_EQ(t.screen.InputNumber("No.: "), 12);
    EXPECT_EQ(t.screen.RowText(1), "No.: abc");
    EXPECT_EQ(t.screen.RowText(2), "Please type a number.");
    EXPECT_EQ(t.screen.RowText(3), "No.:");
    // The refused answer, the message and the repeated prompt took rows 1 to 3, so the second call
    // asks on row 4.
    EXPECT_EQ(t.screen.RowText(4), "No.: 12");
}

TEST(Console, EndOfScriptedInputStopsTheProgram) {
    TestConsole t({"1"});
    t.screen.InputText("a: ");
    EXPECT_THROW(t.screen.InputText("b: "), InputEnded);
    EXPECT_THROW(t.screen.InputNumber("c: "), InputEnded);
}

TEST(Console, ScriptedPausesDoNotWait) {
    TestConsole t({});
    t.screen.Print("notice");
    t.screen.Pause(3600);  // would hang the test if it waited
    EXPECT_NE(t.Output().find("notice"), std::string::npos);
}

TEST(Console, AnsiModeWritesEscapeSequences) {
    TestConsole t({"7"}, /*ansi=*/true);
    t.screen.Clear();
    t.screen.Locate(10, 14);
    t.screen.Print("Hello");
    t.screen.Beep();
    t.screen.InputNumber("?");
    std::string out = t.Output();
    EXPECT_NE(out.find("\x1b[2J\x1b[H"), std::string::npos);
    // The prompt follows the bell with no cursor sequence between them, and the scripted answer is
    // echoed after it.
    EXPECT_NE(out.find("\x1b[10;14HHello\a?7"), std::string::npos);
    EXPECT_EQ(out.find("--- screen ---"), std::string::npos);
}

TEST(MenuNumber, OnlyWholeNumbersCount) {
    EXPECT_EQ(MenuNumber(3), 3);
    EXPECT_EQ(MenuNumber(0), 0);
    EXPECT_EQ(MenuNumber(-1), -1);
    EXPECT_EQ(MenuNumber(2.5), kNotWhole);
    // Whole, but too large for a 32-bit int.
    EXPECT_EQ(MenuNumber(1e12), kNotWhole);
}

TEST(Clock, PausesAcrossMidnightAndTheHeaderDate) {
    // 0.5 s before midnight plus 1.5 s after it, although the end reading is the smaller one.
    EXPECT_DOUBLE_EQ(SecondsElapsed(86399.5, 1.5), 2.0);  // started just before midnight
    EXPECT_DOUBLE_EQ(SecondsElapsed(100, 102), 2.0);
    // 22 can only be a day, so the swap of month and day shows.
    EXPECT_EQ(DayMonthYear("12-22-2026"), "22-12-2026");
}

}  // namespace
}  // namespace tav
