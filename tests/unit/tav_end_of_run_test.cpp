/*
 * Checks what is written when a run ends: the warning block that names factors with dummy
 * relationships, and the copying of a finished report to its destination. CopyReport reads a
 * report file line by line and starts letting lines through at the page heading its mode asks for.
 * LASTLINES instead takes a short extract from the prediction page and closes it differently for
 * the printer and for a batch file. WriteReport makes the input files, and StringOut collects the
 * output for comparison.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/text_out.h"
#include "tav/console/end_of_run.h"

namespace tav {
namespace {

// The tag keeps the files of different tests apart. The stream closes on return, so the caller
// finds the file complete.
std::string WriteReport(const std::string& tag, const std::vector<std::string>& lines) {
    std::string path = ::testing::TempDir() + "report_" + tag + ".OUT";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& l : lines) out << l << "\r\n";
    return path;
}

TEST(WarningBlock, ListsTheDummyRelationshipsOfFactorsOneToTwentyTwo) {
    EngineState e;
    for (int f = 1; f <= 24; ++f) e.factorNames[f] = "Factor " + std::to_string(f);
    e.T[3][29] = 1;
    // Any value other than 0 marks a dummy relationship, negative ones included.
    e.T[20][29] = -2;
    e.T[23][29] = 1;  // factors 23 and 24 are not examined
    e.T[24][29] = 1;
    StringOut out;
    WriteWarningBlock(e, out);
    EXPECT_EQ(out.Text(),
              "\n      Warning !  Dummy relationships were used for the following:\n\n" +
                  std::string(23, ' ') + "Factor 3\n" + std::string(23, ' ') + "Factor 20\n");

    // Factors 23 and 24 keep their marks, so the "none used" text also shows that these marks are
    // ignored.
    e.T[3][29] = e.T[20][29] = 0;
    out.Clear();
    WriteWarningBlock(e, out);
    EXPECT_EQ(out.Text(),
              "\n      Warning !  Dummy relationships were used for the following:\n\n" +
                  std::string(23, ' ') + "No dummy relationships used\n");
}

// A report with a plant section, a soil section, a climate page and a prediction page.
const std::vector<std::string> kReport{"   continuation",
                                       "\fTHE SOIL (time-constant factors)",
                                       "soil line",
                                       "  THE CLIMATE further right",
                                       "THE CLIMATE (time-varying factors)",
                                       "climate line",
                                       "\f",
                                       "THE PREDICTION ",
                                       "prediction line",
                                       "last line"};

std::string Copied(const std::string& mode, bool soilStopped) {
    ReportPages e;
    StringOut dest;
    // The last two flags select the batch file and printer endings used with LASTLINES. With both
    // off, the plain copy is tested.
    CopyReport(e, WriteReport(mode, kReport), dest, CopyFilter{mode, soilStopped, false, false});
    return dest.Text();
}

std::string Joined(std::size_t from) {
    std::string s;
    for (std::size_t i = from; i < kReport.size(); ++i) s += kReport[i] + "\n";
    return s;
}

TEST(CopyReport, EachModeLetsThroughItsPartOfTheReport) {
    struct Case {
        const char* mode;
        bool soilStopped;
        std::string expected;
    } cases[] = {
        {"FULL", false, Joined(0)},
        {"SOIL", false, Joined(0)},
        {"CLIMATE", false, Joined(4)},  // a "THE CLIMATE" further right does not start it
        {"PREDICN", false, Joined(7)},
        {"PREDICN", true, Joined(0)},  // a soil stop has no prediction page: all of it
        {"LASTLINES", true, Joined(0)},
        {"START", false, ""},  // a mode of no meaning lets nothing through
        {"", false, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Copied(c.mode, c.soilStopped), c.expected) << c.mode;
}

TEST(CopyReport, AReportWithoutItsPageCopiesNothing) {
    ReportPages e;
    StringOut dest;
    // No line begins with the climate heading, so copying does not start and no error is raised.
    CopyReport(e, WriteReport("noclimate", {"   plant", "soil"}), dest,
               CopyFilter{"CLIMATE", false, false, false});
    EXPECT_EQ(dest.Text(), "");
}

TEST(CopyReport, LastLinesHandsThePredictionPageToTheExtract) {
    // After the heading, which is left out, the extract takes the three lines down to the second
    // blank one, skips 28 lines and takes 14. The line after those must not appear.
    std::vector<std::string> lines{"   plant", "THE CLIMATE (time-varying factors)",
                                   "climate",  "THE PREDICTION ",
                                   "",         " PLANT file: A",
                                   ""};
    for (int i = 1; i <= 28; ++i) lines.push_back("dropped " + std::to_string(i));
    for (int i = 1; i <= 14; ++i) lines.push_back("kept " + std::to_string(i));
    lines.push_back("after the extract");
    const std::string path = WriteReport("lastlines", lines);

    // The names line loses its leading blank in the extract.
    std::string expected = "\nPLANT file: A\n\n";
    for (int i = 1; i <= 14; ++i) expected += "kept " + std::to_string(i) + "\n";
    ReportPages e;
    StringOut printer;
    CopyReport(e, path, printer, CopyFilter{"LASTLINES", false, false, true});
    // The printer ending is an empty line, a rule of 108 signs and a form feed line.
    EXPECT_EQ(printer.Text(), expected + "\n" + std::string(108, '=') + "\n\f\n");

    StringOut batchFile;
    CopyReport(e, path, batchFile, CopyFilter{"LASTLINES", false, true, false});
    // The batch file ending is a line holding one blank and a rule of 113 signs, with no form
    // feed. The same e serves both copies, so the first must leave nothing behind that alters the
    // second.
    EXPECT_EQ(batchFile.Text(), expected + " \n" + std::string(113, '=') + "\n");
}

}  // namespace
}  // namespace tav
