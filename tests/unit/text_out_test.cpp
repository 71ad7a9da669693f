/*
 * Checks the column-based text output shared by strings, files and the printer. Print, Tab, Zone
 * and Blanks move a current column that starts at 1, and a line that reaches the width limit
 * continues on the next. The derived channels only receive pieces of text and line ends, so the
 * layout tests use StringOut or the recording PieceOut. The file and printer tests read back the
 * bytes on disk, after the writer has been closed or destroyed.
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
    // Thirteen characters leave the column at 14, already past 12, so the tab starts a new line
    // and writes 11 blanks.
    o.Print("1234567890123").Tab(12).Print("x");
    EXPECT_EQ(o.Text(), "1234567890123\n           x");
    StringOut p;
    p.Print("ab").Tab(6).Print("c").Tab(6).Print("d");
    EXPECT_EQ(p.Text(), "ab   c\n     d");  // past column 6 after "c": a new line first
    StringOut q;
    q.Print("abcde").Tab(6).Print("f");  // already at column 6: nothing to write
    EXPECT_EQ(q.Text(), "abcdef");
}

TEST(TextOut, PrintZonesAre14ColumnsWide) {
    StringOut o;
    // Zones begin at columns 1, 15 and 29. "PLANT - A" gets 5 blanks to reach 15 and "SOIL - B" 6
    // to reach 29, so the column after "C" is 30.
    o.Print("PLANT - A").Zone().Print("SOIL - B").Zone().Print("C");
    EXPECT_EQ(o.Text(), "PLANT - A     SOIL - B      C");
    EXPECT_EQ(o.Column(), 30);
    StringOut z;
    // A zone move from the very start of a zone still goes on to the next one.
    z.Zone();
    EXPECT_EQ(z.Column(), 15);
}

TEST(TextOut, NumbersInFreeFormatAndFormFeedTakesNoColumn) {
    StringOut o;
    o.Print("\f").Print("THE SOIL").Tab(60).Print("Data-file:");
    EXPECT_EQ(o.Text().find("Data-file:"), 60u);  // the form feed is character 0
    StringOut n;
    // Numbers are followed by a blank, and a positive one has a blank where the minus sign would
    // be.
    n.Print("x").Num(-2.5f).Integer(3);
    EXPECT_EQ(n.Text(), "x-2.5  3 ");
}

TEST(TextOut, LineWidthContinuesOnTheNextLine) {
    StringOut o("\n", 150);
    // The 150th character fills the line and the 151st opens the next, so ten characters are left
    // over and the column is 11.
    o.Print(std::string(160, 'a'));
    EXPECT_EQ(o.Text(), std::string(150, 'a') + "\n" + std::string(10, 'a'));
    EXPECT_EQ(o.Column(), 11);
}

// A channel that keeps each piece it is handed, with the column it starts at, the way the screen
// places characters by its column.
class PieceOut : public TextOut {
  public:
    explicit PieceOut(int width) : TextOut(width) {}
    std::string text;
    std::string columns;  // the column each character was written at, as a letter from 'A'

  protected:
    // Relies on Column() still being the column of the first character in the piece while Emit
    // runs, so TextOut must advance it only afterwards.
    void Emit(std::string_view chars) override {
        int c = Column();
        for (char ch : chars) {
            text += ch;
            // The letters repeat after 26 columns. A form feed is recorded as '-' and does not
            // advance the column.
            columns += ch == '\f' ? '-' : static_cast<char>('A' + (c - 1) % 26);
            if (ch != '\f') ++c;
        }
    }
    void EmitLineEnd() override {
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
            // The starts lie before, at and beyond the narrower widths, so the text also begins on
            // a full or an already wrapped line.
            for (int start : {0, 3, 5, 7}) {
                SCOPED_TRACE("width " + std::to_string(width) + ", text \"" + text +
                             "\", from column " + std::to_string(start + 1));
                PieceOut whole(width);
                PieceOut single(width);
                // The second round begins wherever the first one ended, which tests pieces that
                // start in the middle of a line.
                whole.Blanks(start).Print(text).Blanks(start).Print(text);
                single.Blanks(start);
                for (char c : text) single.Print(std::string_view(&c, 1));
                // Here the blanks are printed one at a time, so Blanks is compared with single
                // characters as well.
                for (int i = 0; i < start; ++i) single.Print(" ");
                for (char c : text) single.Print(std::string_view(&c, 1));
                EXPECT_EQ(whole.text, single.text);
                EXPECT_EQ(whole.columns, single.columns);
                EXPECT_EQ(whole.Column(), single.Column());
            }
        }
    }
}

TEST(FileOut, WritesCrLfAndAppends) {
    std::string path = ::testing::TempDir() + "fileout_test.txt";
    {
        FileOut f(path, FileOut::Mode::Write);
        f.Print("one").EndLine();
        // Closed explicitly here; the appending writer below is closed by its destructor.
        f.Close();
    }
    {
        FileOut f(path, FileOut::Mode::Append);
        f.FormFeedLine();
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "one\r\n\f\r\n");
    std::filesystem::remove(path);
}

TEST(Printer, AppendsToTheNamedFileWithItsWidth) {
    std::string path = ::testing::TempDir() + "printer_test.prn";
    // The printer appends, so a file left by an earlier run would spoil the comparison.
    std::filesystem::remove(path);
    ::setenv("TAV_PRINTER", path.c_str(), 1);
    {
        Printer p(150);
        // One character more than the width: the x left over goes on a line of its own.
        p.Print(std::string(151, 'x')).EndLine();
    }
    {
        // A second printer on the same file must add to what the first wrote.
        Printer p(150);
        p.FormFeedLine();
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
    // A leading "|" makes the rest a shell command that gets the output as its input. The quotes
    // keep a path with blanks in one piece.
    std::string cmd = "|cat > '" + path + "'";
    ::setenv("TAV_PRINTER", cmd.c_str(), 1);
    {
        // The file is read straight after this block, so destroying the printer has to wait until
        // the command has finished.
        Printer p;
        p.Print("through a command").EndLine();
    }
    ::unsetenv("TAV_PRINTER");
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "through a command\r\n");
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace tav
