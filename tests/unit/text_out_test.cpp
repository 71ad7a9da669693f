/*
 * Checks the column bookkeeping shared by the text outputs, then the file and printer outputs
 * built on it. Columns count from 1, and tabs, print zones and line wrapping all depend on the
 * current one. Most tests catch the text in a StringOut; PieceOut also records where each
 * character lands. The file and printer tests write in an inner block and read the bytes back
 * after it.
 */
#include "common/text_out.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/printer.h"

namespace tav {
namespace {

TEST(TextOut, TabMovesToColumnOrStartsANewLine) {
    StringOut o;
    // After 13 characters the column is 14, already past 12, so the tab starts a new line and
    // writes 11 blanks.
    o.print("1234567890123").tab(12).print("x");
    EXPECT_EQ(o.text(), "1234567890123\n           x");
    StringOut p;
    p.print("ab").tab(6).print("c").tab(6).print("d");
    EXPECT_EQ(p.text(), "ab   c\n     d");  // past column 6 after "c": a new line first
    StringOut q;
    q.print("abcde").tab(6).print("f");  // already at column 6: nothing to write
    EXPECT_EQ(q.text(), "abcdef");
}

TEST(TextOut, PrintZonesAre14ColumnsWide) {
    StringOut o;
    // Zones start at columns 1, 15 and 29. The first text ends with the column at 10, so five
    // blanks follow; C lands on 29 and leaves the column at 30.
    o.print("PLANT - A").zone().print("SOIL - B").zone().print("C");
    EXPECT_EQ(o.text(), "PLANT - A     SOIL - B      C");
    EXPECT_EQ(o.column(), 30);
    StringOut z;
    // Even at the start of a line, zone moves on a whole zone.
    z.zone();
    EXPECT_EQ(z.column(), 15);
}

TEST(TextOut, NumbersInFreeFormatAndFormFeedTakesNoColumn) {
    StringOut o;
    o.print("\f").print("THE SOIL").tab(60).print("Data-file:");
    EXPECT_EQ(o.text().find("Data-file:"), 60u);  // the form feed is character 0
    StringOut n;
    // A number is followed by a blank and has a sign place in front, which is blank for 3 and
    // holds the minus for -2.5.
    n.print("x").num(-2.5f).integer(3);
    EXPECT_EQ(n.text(), "x-2.5  3 ");
}

TEST(TextOut, LineWidthContinuesOnTheNextLine) {
    StringOut o("\n", 150);
    o.print(std::string(160, 'a'));
    EXPECT_EQ(o.text(), std::string(150, 'a') + "\n" + std::string(10, 'a'));
    EXPECT_EQ(o.column(), 11);
}

// A channel that keeps each piece it is handed, with the column it starts at, the way the screen
// places characters by its column.
class PieceOut : public TextOut {
  public:
    explicit PieceOut(int width) : TextOut(width) {}
    std::string text;
    std::string columns;  // the column each character was written at, as a letter from 'A'

  protected:
    void emit(std::string_view chars) override {
        // The column is that of the piece's first character; the loop counts on from there, and a
        // form feed does not advance it.
        int c = column();
        for (char ch : chars) {
            text += ch;
            columns += ch == '\f' ? '-' : static_cast<char>('A' + (c - 1) % 26);
            if (ch != '\f') ++c;
        }
    }
    void emitLineEnd() override {
        text += "|";
        columns += "|";
    }
};

TEST(TextOut, TextPrintedWholeIsTextPrintedCharacterByCharacter) {
    // Runs of ordinary characters go out in pieces; where they wrap, and the columns the pieces
    // start at, must be those of the characters printed one at a time.
    const std::vector<std::string> texts = {
        "",
        "abc",
        std::string(23, 'x'),
        "ab\ncd\fef\n\n\fg",
        "\f\f" + std::string(9, 'y') + "\n",
        std::string(7, ' ') + "z" + std::string(15, ' '),
        "12345\n1234\f5\n123456",
    };
    for (int width : {0, 1, 4, 5, 6, 10}) {
        for (const std::string& text : texts) {
            // Some starts fill or pass the narrow widths before the text begins, such as 5 blanks
            // at width 5.
            for (int start : {0, 3, 5, 7}) {
                SCOPED_TRACE("width " + std::to_string(width) + ", text \"" + text +
                             "\", from column " + std::to_string(start + 1));
                PieceOut whole(width);
                PieceOut single(width);
                // The second round starts wherever the first one left the column, so a wrong
                // column after a piece shows up in what follows.
                whole.blanks(start).print(text).blanks(start).print(text);
                single.blanks(start);
                for (char c : text) single.print(std::string_view(&c, 1));
                for (int i = 0; i < start; ++i) single.print(" ");
                for (char c : text) single.print(std::string_view(&c, 1));
                EXPECT_EQ(whole.text, single.text);
                EXPECT_EQ(whole.columns, single.columns);
                EXPECT_EQ(whole.column(), single.column());
            }
        }
    }
}

TEST(FileOut, WritesCrLfAndAppends) {
    std::string path = ::testing::TempDir() + "fileout_test.txt";
    {
        FileOut f(path, FileOut::Mode::Write);
        f.print("one").endLine();
        f.close();
    }
    {
        // Append must keep the line written above, and the destructor has to close the file before
        // it is read.
        FileOut f(path, FileOut::Mode::Append);
        f.formFeedLine();
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "one\r\n\f\r\n");
    std::filesystem::remove(path);
}

TEST(Printer, AppendsToTheNamedFileWithItsWidth) {
    std::string path = ::testing::TempDir() + "printer_test.prn";
    // Printer appends, so a file left by an earlier run would spoil the comparison.
    std::filesystem::remove(path);
    ::setenv("TAV_PRINTER", path.c_str(), 1);
    {
        Printer p(150);
        // One character more than the width: the last x goes on a line of its own.
        p.print(std::string(151, 'x')).endLine();
    }
    {
        Printer p(150);
        p.formFeedLine();
    }
    ::unsetenv("TAV_PRINTER");
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), std::string(150, 'x') + "\r\nx\r\n\f\r\n");
    std::filesystem::remove(path);
}

TEST(Printer, PipesToACommand) {
    std::string path = ::testing::TempDir() + "printer_pipe.prn";
    std::filesystem::remove(path);
    // The leading bar makes the rest a command to pipe into instead of a file name; the quotes
    // keep a path with blanks in one piece.
    std::string cmd = "|cat > '" + path + "'";
    ::setenv("TAV_PRINTER", cmd.c_str(), 1);
    {
        Printer p;
        p.print("through a command").endLine();
    }
    ::unsetenv("TAV_PRINTER");
    // Reading at once relies on the Printer's destructor having waited for the command to finish.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "through a command\r\n");
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace tav
