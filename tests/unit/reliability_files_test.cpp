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
    std::vector<std::string> entries() const {
        std::vector<std::string> v;
        for (const auto& e : fs::directory_iterator(dir_)) v.push_back(e.path().filename());
        std::sort(v.begin(), v.end());
        return v;
    }
};

// `size` bytes of text without line ends.
std::string block(std::size_t size) {
    std::string text(size, 'x');
    for (std::size_t i = 0; i < size; i += 7) text[i] = static_cast<char>('a' + i % 26);
    return text;
}

std::vector<std::string> withEmpty(const std::string& first, std::size_t empty) {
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
        {"CR LF across a block end", block(65535) + "\r\nnext\r\n", {block(65535), "next"}},
        {"CR at a block end, then a line", block(65535) + "\rnext", {block(65535), "next"}},
        {"CR at a block end, then an empty line",
         block(65535) + "\r\r\nend",
         {block(65535), "", "end"}},
        {"LF opens a block", block(65536) + "\n\nend", {block(65536), "", "end"}},
        {"a CR ends the file at a block end", block(65535) + "\r", {block(65535)}},
        {"empty lines across a block end", block(65534) + "\r\n" + std::string(50, '\n'),
         withEmpty(block(65534), 50)},
    };
    for (const Case& c : cases) {
        write("DATA.TXT", c.bytes);
        EXPECT_EQ(readAllLines(path("DATA.TXT")), c.lines) << c.what;
        // The same lines one by one, and again after a rewind.
        LineStream stream(path("DATA.TXT"));
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<std::string> streamed;
            for (std::string line; stream.next(line);) streamed.push_back(line);
            EXPECT_EQ(streamed, c.lines) << c.what << ", pass " << pass;
            stream.rewind();
        }
    }
}

TEST_F(ReliabilityFiles, ReadingPastTheEndNamesTheFileAndItsLength) {
    write("SHORT.TXT", "one\r\ntwo\r\n");
    LineFile f(path("SHORT.TXT"));
    f.readLine();
    f.readLine();
    EXPECT_TRUE(f.atEnd());
    try {
        f.readLine();
        FAIL() << "no error";
    } catch (const FatalError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(path("SHORT.TXT")), std::string::npos) << what;
        EXPECT_NE(what.find("after line 2"), std::string::npos) << what;
    }
    EXPECT_THROW(LineFile(path("NONE.TXT")), FatalError);
    fs::create_directories(path("ADIR"));
    try {
        LineFile d(path("ADIR"));
        FAIL() << "a directory was read as a file";
    } catch (const FatalError& e) {
        EXPECT_NE(std::string(e.what()).find("is a directory"), std::string::npos) << e.what();
    }
}

TEST_F(ReliabilityFiles, AWriteThatCannotFinishLeavesTheOldFileAndNoWorkFile) {
    // A directory in the way: the work file is written, the rename into place fails.
    fs::create_directories(path("KEPT.OUT/inside"));
    EXPECT_THROW(writeFileAtomically(path("KEPT.OUT"), "new\r\n"), FatalError);
    EXPECT_THROW(
        appendAtomically(path("KEPT.OUT"), [](TextOut& out) { out.print("more").endLine(); }),
        FatalError);
    EXPECT_EQ(entries(), std::vector<std::string>{"KEPT.OUT"});
    EXPECT_TRUE(fs::is_directory(path("KEPT.OUT/inside")));

    // A failure while appending keeps the old content.
    write("BATCH.OUT", "summary\r\n");
    EXPECT_THROW(appendAtomically(path("BATCH.OUT"),
                                  [](TextOut& out) {
                                      out.print("half a report").endLine();
                                      throw FatalError("the run failed");
                                  }),
                 FatalError);
    EXPECT_EQ(read("BATCH.OUT"), "summary\r\n");
    appendAtomically(path("BATCH.OUT"), [](TextOut& out) { out.print("run 1").endLine(); });
    EXPECT_EQ(read("BATCH.OUT"), "summary\r\nrun 1\r\n");
    writeFileAtomically(path("BATCH.OUT"), "replaced\r\n");
    EXPECT_EQ(read("BATCH.OUT"), "replaced\r\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"BATCH.OUT", "KEPT.OUT"}));

    // Written straight to the work file: a writer that fails after its first blocks reached the
    // disk leaves the old content; one that finishes replaces it whole, keeping its permissions.
    fs::permissions(path("BATCH.OUT"), fs::perms(0640));
    const std::string line(100, 'r');
    EXPECT_THROW(writeFileAtomically(path("BATCH.OUT"),
                                     [&](TextOut& out) {
                                         for (int i = 0; i < 2000; ++i) out.print(line).endLine();
                                         throw FatalError("the run list could not be read");
                                     }),
                 FatalError);
    EXPECT_EQ(read("BATCH.OUT"), "replaced\r\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"BATCH.OUT", "KEPT.OUT"}));
    writeFileAtomically(path("BATCH.OUT"), [&](TextOut& out) {
        for (int i = 0; i < 2000; ++i) out.print(line).endLine();
        out.formFeedLine();
    });
    std::string expected;
    for (int i = 0; i < 2000; ++i) expected += line + "\r\n";
    EXPECT_EQ(read("BATCH.OUT"), expected + "\f\r\n");
    EXPECT_EQ(fs::status(path("BATCH.OUT")).permissions(), fs::perms(0640));
    EXPECT_EQ(entries(), (std::vector<std::string>{"BATCH.OUT", "KEPT.OUT"}));
    EXPECT_THROW(writeFileAtomically(path("KEPT.OUT"), [](TextOut& out) { out.print("x"); }),
                 FatalError);
    EXPECT_EQ(entries(), (std::vector<std::string>{"BATCH.OUT", "KEPT.OUT"}));
}

TEST_F(ReliabilityFiles, AnAppendThatCannotBeWrittenIsAnErrorReport) {
    // A device that is always full: the write fails and is reported, naming the file.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    try {
        appendAtomically("/dev/full", [](TextOut& out) { out.print("a run").endLine(); });
        FAIL() << "the failed write was not reported";
    } catch (const FatalError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot append to /dev/full"), std::string::npos)
            << e.what();
    }
}

TEST_F(ReliabilityFiles, AReportFileIsOnlySeenWhenTheRunHasEnded) {
    write("RUN.OUT", "an earlier report\r\n");
    {
        ReportFile report(path("RUN.OUT"));
        report.out().print("half of a run").endLine();
        // The run stops here (an error report): the object goes without keep().
    }
    EXPECT_EQ(read("RUN.OUT"), "an earlier report\r\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"RUN.OUT"});
    {
        ReportFile report(path("RUN.OUT"));
        report.out().print("a whole run").endLine();
        report.keep();
    }
    EXPECT_EQ(read("RUN.OUT"), "a whole run\r\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"RUN.OUT"});
}

}  // namespace
}  // namespace tav
