// The file layer that every reader and writer stands on: line ends of every kind, lines of any
// length and any bytes, reading past the end, and writers that leave either the old file or the
// whole new one, never a part and never their work file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/files.h"
#include "common/text_out.h"
#include "tav/console/report_file.h"
#include "tests/unit/scratch_folder.h"

namespace fs = std::filesystem;

namespace tav {
namespace {

class ReliabilityFiles : public ScratchFolder {
  protected:
    std::vector<std::string> Entries() const {
        std::vector<std::string> v;
        for (const auto& e : fs::directory_iterator(dir_)) v.push_back(e.path().filename());
        std::sort(v.begin(), v.end());
        return v;
    }
};

// `size` bytes of text without line ends.
std::string Block(std::size_t size) {
    std::string text(size, 'x');
    for (std::size_t i = 0; i < size; i += 7) text[i] = static_cast<char>('a' + i % 26);
    return text;
}

std::vector<std::string> WithEmpty(const std::string& first, std::size_t empty) {
    std::vector<std::string> lines{first};
    lines.resize(empty + 1);
    return lines;
}

TEST_F(ReliabilityFiles, LinesReadTheSameWhateverTheirEndsLengthAndBytes) {
    const std::string longLine(100000, 'x');
    const std::string binary("a\0b\xff\x1a\f\tc", 8);
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
        {"LF", "one\ntwo\n", {"one", "two"}},
        {"mixed", "one\r\ntwo\nthree\r\n", {"one", "two", "three"}},
        {"no end on the last line", "one\r\ntwo", {"one", "two"}},
        {"empty lines", "\r\n\n\r\n", {"", "", ""}},
        {"a CR alone ends a line", "a\rb\r\n", {"a", "b"}},
        {"CR alone throughout", "one\rtwo\r\rfour", {"one", "two", "", "four"}},
        {"CR CR LF", "one\r\r\ntwo\n", {"one", "", "two"}},
        {"an empty file", "", {}},
        {"a long line", longLine + "\r\nend\r\n", {longLine, "end"}},
        {"binary bytes", binary + "\r\n" + binary, {binary, binary}},
        // LineStream reads 64 KiB at a time: line ends cut by the end of a block.
        {"CR LF across a block end", Block(65535) + "\r\nnext\r\n", {Block(65535), "next"}},
        {"CR at a block end, then a line", Block(65535) + "\rnext", {Block(65535), "next"}},
        {"CR at a block end, then an empty line",
         Block(65535) + "\r\r\nend",
         {Block(65535), "", "end"}},
        {"LF opens a block", Block(65536) + "\n\nend", {Block(65536), "", "end"}},
        {"a CR ends the file at a block end", Block(65535) + "\r", {Block(65535)}},
        {"empty lines across a block end", Block(65534) + "\r\n" + std::string(50, '\n'),
         WithEmpty(Block(65534), 50)},
    };
    for (const Case& c : cases) {
        Write("DATA.TXT", c.bytes);
        EXPECT_EQ(ReadAllLines(Path("DATA.TXT")), c.lines) << c.what;
        // The same lines one by one, and again after a rewind.
        LineStream stream(Path("DATA.TXT"));
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<std::string> streamed;
            for (std::string line; stream.Next(line);) streamed.push_back(line);
            EXPECT_EQ(streamed, c.lines) << c.what << ", pass " << pass;
            stream.Rewind();
        }
    }
}

TEST_F(ReliabilityFiles, ReadingPastTheEndNamesTheFileAndItsLength) {
    Write("SHORT.TXT", "one\r\ntwo\r\n");
    LineFile f(Path("SHORT.TXT"));
    f.ReadLine();
    f.ReadLine();
    EXPECT_TRUE(f.AtEnd());
    try {
        f.ReadLine();
        FAIL() << "no error";
    } catch (const FatalError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(Path("SHORT.TXT")), std::string::npos) << what;
        EXPECT_NE(what.find("after line 2"), std::string::npos) << what;
    }
    EXPECT_THROW(LineFile(Path("NONE.TXT")), FatalError);
    fs::create_directories(Path("ADIR"));
    try {
        LineFile d(Path("ADIR"));
        FAIL() << "a directory was read as a file";
    } catch (const FatalError& e) {
        EXPECT_NE(std::string(e.what()).find("is a directory"), std::string::npos) << e.what();
    }
}

TEST_F(ReliabilityFiles, AWriteThatCannotFinishLeavesTheOldFileAndNoWorkFile) {
    // A directory in the way: the work file is written, the rename into place fails.
    fs::create_directories(Path("KEPT.OUT/inside"));
    EXPECT_THROW(WriteFileAtomically(Path("KEPT.OUT"), "new\r\n"), FatalError);
    EXPECT_THROW(
        AppendAtomically(Path("KEPT.OUT"), [](TextOut& out) { out.Print("more").EndLine(); }),
        FatalError);
    EXPECT_EQ(Entries(), std::vector<std::string>{"KEPT.OUT"});
    EXPECT_TRUE(fs::is_directory(Path("KEPT.OUT/inside")));

    // A failure while appending keeps the old content.
    Write("BATCH.OUT", "summary\r\n");
    EXPECT_THROW(AppendAtomically(Path("BATCH.OUT"),
                                  [](TextOut& out) {
                                      out.Print("half a report").EndLine();
                                      throw FatalError("the run failed");
                                  }),
                 FatalError);
    EXPECT_EQ(Read("BATCH.OUT"), "summary\r\n");
    AppendAtomically(Path("BATCH.OUT"), [](TextOut& out) { out.Print("run 1").EndLine(); });
    EXPECT_EQ(Read("BATCH.OUT"), "summary\r\nrun 1\r\n");
    WriteFileAtomically(Path("BATCH.OUT"), "replaced\r\n");
    EXPECT_EQ(Read("BATCH.OUT"), "replaced\r\n");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"BATCH.OUT", "KEPT.OUT"}));

    // Written straight to the work file: a writer that fails after its first blocks reached the
    // disk leaves the old content; one that finishes replaces it whole, keeping its permissions.
    fs::permissions(Path("BATCH.OUT"), fs::perms(0640));
    const std::string line(100, 'r');
    EXPECT_THROW(WriteFileAtomically(Path("BATCH.OUT"),
                                     [&](TextOut& out) {
                                         for (int i = 0; i < 2000; ++i) out.Print(line).EndLine();
                                         throw FatalError("the run list could not be read");
                                     }),
                 FatalError);
    EXPECT_EQ(Read("BATCH.OUT"), "replaced\r\n");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"BATCH.OUT", "KEPT.OUT"}));
    WriteFileAtomically(Path("BATCH.OUT"), [&](TextOut& out) {
        for (int i = 0; i < 2000; ++i) out.Print(line).EndLine();
        out.FormFeedLine();
    });
    std::string expected;
    for (int i = 0; i < 2000; ++i) expected += line + "\r\n";
    EXPECT_EQ(Read("BATCH.OUT"), expected + "\f\r\n");
    EXPECT_EQ(fs::status(Path("BATCH.OUT")).permissions(), fs::perms(0640));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"BATCH.OUT", "KEPT.OUT"}));
    EXPECT_THROW(WriteFileAtomically(Path("KEPT.OUT"), [](TextOut& out) { out.Print("x"); }),
                 FatalError);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"BATCH.OUT", "KEPT.OUT"}));
}

TEST_F(ReliabilityFiles, AnAppendThatCannotBeWrittenIsAnErrorReport) {
    // A device that is always full: the write fails and is reported, naming the file.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    try {
        AppendAtomically("/dev/full", [](TextOut& out) { out.Print("a run").EndLine(); });
        FAIL() << "the failed write was not reported";
    } catch (const FatalError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot append to /dev/full"), std::string::npos)
            << e.what();
    }
}

TEST_F(ReliabilityFiles, AReportFileIsOnlySeenWhenTheRunHasEnded) {
    Write("RUN.OUT", "an earlier report\r\n");
    {
        ReportFile report(Path("RUN.OUT"));
        report.Out().Print("half of a run").EndLine();
        // The run stops here (an error report): the object goes without Keep().
    }
    EXPECT_EQ(Read("RUN.OUT"), "an earlier report\r\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"RUN.OUT"});
    {
        ReportFile report(Path("RUN.OUT"));
        report.Out().Print("a whole run").EndLine();
        report.Keep();
    }
    EXPECT_EQ(Read("RUN.OUT"), "a whole run\r\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"RUN.OUT"});
}

}  // namespace
}  // namespace tav
