#include "common/text_out.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/printer.h"

namespace tav {
namespace {

TEST(TextOut, TabMovesToColumnOrStartsANewLine) {
    StringOut o;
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
    o.print("PLANT - A").zone().print("SOIL - B").zone().print("C");
    EXPECT_EQ(o.text(), "PLANT - A     SOIL - B      C");
    EXPECT_EQ(o.column(), 30);
    StringOut z;
    z.zone();
    EXPECT_EQ(z.column(), 15);
}

TEST(TextOut, NumbersInFreeFormatAndFormFeedTakesNoColumn) {
    StringOut o;
    o.print("\f").print("THE SOIL").tab(60).print("Data-file:");
    EXPECT_EQ(o.text().find("Data-file:"), 60u);  // the form feed is character 0
    StringOut n;
    n.print("x").num(-2.5f).integer(3);
    EXPECT_EQ(n.text(), "x-2.5  3 ");
}

TEST(TextOut, LineWidthContinuesOnTheNextLine) {
    StringOut o("\n", 150);
    o.print(std::string(160, 'a'));
    EXPECT_EQ(o.text(), std::string(150, 'a') + "\n" + std::string(10, 'a'));
    EXPECT_EQ(o.column(), 11);
}

TEST(FileOut, WritesCrLfAndAppends) {
    std::string path = ::testing::TempDir() + "fileout_test.txt";
    {
        FileOut f(path, FileOut::Mode::Write);
        f.print("one").endLine();
        f.close();
    }
    {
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
    std::filesystem::remove(path);
    ::setenv("TAV_PRINTER", path.c_str(), 1);
    {
        Printer p(150);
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
    std::string cmd = "|cat > '" + path + "'";
    ::setenv("TAV_PRINTER", cmd.c_str(), 1);
    {
        Printer p;
        p.print("through a command").endLine();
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
