/*
 * Tests the text screen, its scripted input and a few helpers for menu numbers and the clock. A
 * Console keeps rows of text that rowText shows without trailing blanks; in plain mode it writes
 * snapshots of them to a file, in ANSI mode escape sequences. Answers come from a ScriptInput, so
 * no test waits for a keyboard. TestConsole ties the input, the screen and a temporary file
 * together, and its output() returns what has been written.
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
    // Members are built in the order of their declaration, not of this list. The screen uses both
    // the input and the file, so it has to stay declared last.
    explicit TestConsole(std::vector<std::string> answers, bool ansi = false)
        : holder{std::tmpfile()},
          file(holder.f),
          in(std::move(answers)),
          screen(in, file, ansi, systemClock()) {}
    std::string output() {
        // Brings what is still pending into the file; in plain mode that includes a snapshot of
        // the current screen. The rewind after it is also what allows a change from writing to
        // reading on one stream.
        screen.flush();
        std::string s;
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
    t.screen.locate(6, 24);
    t.screen.print("Do you want the output to go to:");
    t.screen.locate(8, 28);
    t.screen.print("(1)  Printer ?");
    EXPECT_EQ(t.screen.rowText(6), std::string(23, ' ') + "Do you want the output to go to:");
    EXPECT_EQ(t.screen.rowText(8).substr(27), "(1)  Printer ?");
    // The 14 characters printed from column 28 left the cursor at column 42.
    t.screen.locateRow(10);  // the column stays where it was
    t.screen.print("x");
    EXPECT_EQ(t.screen.rowText(10), std::string(41, ' ') + "x");
}

TEST(Console, WrapsAtColumn80AndScrollsAtTheBottom) {
    TestConsole t({});
    t.screen.locate(1, 79);
    t.screen.print("abc");
    EXPECT_EQ(t.screen.rowText(1), std::string(78, ' ') + "ab");
    EXPECT_EQ(t.screen.rowText(2), "c");
    t.screen.locate(25, 1);
    // Ending the line on row 25, the last one, moves all rows up by one: "bottom" goes to row 24,
    // and the "c" that wrapped to row 2 goes to row 1.
    t.screen.print("bottom").endLine();
    t.screen.print("below");
    EXPECT_EQ(t.screen.rowText(24), "bottom");
    EXPECT_EQ(t.screen.rowText(25), "below");
    EXPECT_EQ(t.screen.rowText(1), "c");  // row 2 moved up
}

TEST(Console, SnapshotsWhenWaitingForAnAnswerAndBeforeClearing) {
    TestConsole t({"3"});
    t.screen.locate(2, 5);
    t.screen.print("Menu");
    t.screen.locate(3, 1);
    double x = t.screen.inputNumber("Enter no.:  ");
    EXPECT_EQ(x, 3);
    t.screen.clear();
    t.screen.print("after");
    std::string out = t.output();
    // First snapshot: before the answer is read; second: with the echoed answer, before clearing.
    EXPECT_EQ(out,
              "--- screen ---\n\n    Menu\nEnter no.:\n"
              "--- screen ---\n\n    Menu\nEnter no.:  3\n"
              "--- screen ---\nafter\n");
}

TEST(Console, RefusesNonNumbersAndAsksAgainOnTheNextRow) {
    TestConsole t({"abc", "", "12"});
    // This one call uses up two answers, and its second prompt goes below the message, on row 3.
    EXPECT_EQ(t.screen.inputNumber("No.: "), 0);  // "abc" refused, ENTER alone is 0
    EXPECT_EQ(t.screen.inputNumber("No.: "), 12);
    EXPECT_EQ(t.screen.rowText(1), "No.: abc");
    EXPECT_EQ(t.screen.rowText(2), "Please type a number.");
    EXPECT_EQ(t.screen.rowText(3), "No.:");
    EXPECT_EQ(t.screen.rowText(4), "No.: 12");
}

TEST(Console, EndOfScriptedInputStopsTheProgram) {
    TestConsole t({"1"});
    t.screen.inputText("a: ");
    // An exhausted script throws instead of returning an empty answer, which inputNumber would
    // take as 0 and a menu could ask about for ever.
    EXPECT_THROW(t.screen.inputText("b: "), InputEnded);
    EXPECT_THROW(t.screen.inputNumber("c: "), InputEnded);
}

TEST(Console, ScriptedPausesDoNotWait) {
    TestConsole t({});
    t.screen.print("notice");
    t.screen.pause(3600);  // would hang the test if it waited
    EXPECT_NE(t.output().find("notice"), std::string::npos);
}

TEST(Console, AnsiModeWritesEscapeSequences) {
    TestConsole t({"7"}, /*ansi=*/true);
    t.screen.clear();
    t.screen.locate(10, 14);
    t.screen.print("Hello");
    t.screen.beep();
    t.screen.inputNumber("?");
    std::string out = t.output();
    EXPECT_NE(out.find("\x1b[2J\x1b[H"), std::string::npos);
    // The position is sent as row;column, followed by the text, the bell, the prompt and the
    // echoed answer with nothing in between.
    EXPECT_NE(out.find("\x1b[10;14HHello\a?7"), std::string::npos);
    EXPECT_EQ(out.find("--- screen ---"), std::string::npos);
}

TEST(MenuNumber, OnlyWholeNumbersCount) {
    EXPECT_EQ(menuNumber(3), 3);
    EXPECT_EQ(menuNumber(0), 0);
    EXPECT_EQ(menuNumber(-1), -1);
    EXPECT_EQ(menuNumber(2.5), kNotWhole);
    // A whole number, but too large for a 32-bit int, so it gets the same result as a fraction.
    EXPECT_EQ(menuNumber(1e12), kNotWhole);
}

TEST(Clock, PausesAcrossMidnightAndTheHeaderDate) {
    // The clock restarts at 0 after 86400 seconds: 1.5 - 86399.5 + 86400 = 2.
    EXPECT_DOUBLE_EQ(secondsElapsed(86399.5, 1.5), 2.0);  // started just before midnight
    EXPECT_DOUBLE_EQ(secondsElapsed(100, 102), 2.0);
    // The date comes in as month-day-year; 22 cannot be a month, so a missing swap would show.
    EXPECT_EQ(dayMonthYear("12-22-2026"), "22-12-2026");
}

}  // namespace
}  // namespace tav
