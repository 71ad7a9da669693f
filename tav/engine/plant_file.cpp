/*
 * Reads a plant file into the engine state in one forward pass: a free first line, identification
 * lines up to "***", then relationship blocks that fill the rows of T in the order they appear.
 * The key values are copied out of T only after the last block. Identification lines go to the
 * report as they are read, and a FULL report ends with the key data page.
 */
#include "tav/engine/plant_file.h"

#include <string_view>

#include "common/arith.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/number_format.h"

namespace tav {

namespace {

// A line shorter than the prefix does not match, since substr then gives only what there is.
bool startsWith(std::string_view line, std::string_view prefix) {
    return line.substr(0, prefix.size()) == prefix;
}

// One data line: ten fields of 8 characters; a field beyond the end of the line reads as 0.
void readDataLine(const std::string& line, std::array<float, 31>& column, int firstRow) {
    // Field j starts at character 8j - 7, so field 3 covers characters 17 to 24. With firstRow 11
    // it lands in row 13.
    for (int j = 1; j <= 10; ++j)
        column[firstRow + j - 1] = keep(readNumber(midText(line, 8 * j - 7, 8)));
}

std::string where(const LineFile& f) {
    return f.path() + ", line " + std::to_string(f.lineNumber());
}

}  // namespace

// T is not cleared first: a relationship without a block in this file keeps its earlier values,
// and the key values below are then taken from those.
void ReadPlantFile(EngineState& e, const std::string& path, const std::string& reportMode,
                   TextOut& report) {
    if (!fileExists(path))
        throw FatalError("cannot open the plant file " + path, path, 0,
                         "cannot open the plant file");
    LineFile file(path);
    const bool full = reportMode == "FULL";

    if (file.atEnd())
        throw FatalError("the plant file " + path + " is empty", path, 0,
                         "the plant file is empty");
    // This line is dropped before the search for "***" begins, so a "***" here does not end the
    // identification.
    file.readLine();  // line 1: any text

    // Identification lines up to the "***" line.
    for (;;) {
        if (file.atEnd()) {
            const std::string why =
                "no \"***\" line after the identification (the file ends at line " +
                std::to_string(file.lineNumber()) + ")";
            throw FatalError("the plant file " + path +
                                 " has no \"***\" line after its identification (the file ends "
                                 "at line " +
                                 std::to_string(file.lineNumber()) + ")",
                             path, static_cast<long>(file.lineNumber()), why);
        }
        const std::string& line = file.readLine();
        if (startsWith(line, "***")) break;
        // Lines with twelve leading blanks are left out even in a FULL report. Otherwise a FULL
        // report prints each line, and other modes only those that start with three blanks.
        if (midText(line, 1, 12) == std::string(12, ' ')) continue;
        if (startsWith(line, "   ") || full) report.tab(7).print(line).endLine();
    }

    // Relationship blocks: "Reln" and the three data lines that follow it.
    int f = 0;
    // Lines between blocks that do not start with "Reln" are passed over.
    while (!file.atEnd()) {
        const std::string& line = file.readLine();
        if (!startsWith(line, "Reln")) continue;
        // The factor number is the block's position in the file; whatever follows "Reln" on its
        // line is not looked at.
        ++f;
        // Taken now because reading the data lines moves the line number on, and the error should
        // point to the block's start.
        const std::string opened = where(file);
        const long relnLine = static_cast<long>(file.lineNumber());
        std::string data[3];
        // The next three lines are taken as data whatever they hold, so a "Reln" among them would
        // not open a new block.
        for (std::string& d : data) {
            if (file.atEnd())
                throw FatalError("the plant file " + path + " ends inside relationship block " +
                                     std::to_string(f) + " (\"Reln\" at " + opened +
                                     "; three data lines expected, the file ends at line " +
                                     std::to_string(file.lineNumber()) + ")",
                                 path, relnLine,
                                 "the file ends inside relationship block " + std::to_string(f) +
                                     " (three data lines expected after \"Reln\")");
            d = file.readLine();
        }
        // Surplus blocks are still read in full, so a truncated one is an error too, but they are
        // not stored in T.
        if (f > kMaxRelationshipBlocks) continue;
        // The file gives the ratings before the breakpoints, while T holds breakpoints in rows 1
        // to 10, ratings in 11 to 20 and parameters in 21 to 30. Breakpoint T(f, k) thus pairs
        // with rating T(f, k + 10), as RatingAt expects.
        readDataLine(data[0], e.T[f], 11);  // ratings y1..y10
        readDataLine(data[1], e.T[f], 1);   // breakpoints x1..x10
        readDataLine(data[2], e.T[f], 21);  // parameters P1..P10
    }

    // Key values.
    e.nld = e.T[4][21];
    e.potentialRootingDepth = e.T[4][22];
    e.nominatedHeight = e.T[15][22];
    e.crdrdep = e.T[20][21];
    // Only the copy becomes 50; T(18, 21) itself stays 0.
    e.optdu = e.T[18][21] == 0 ? 50.0f : e.T[18][21];
    e.sumdu = e.T[18][23];
    e.petcf = e.T[19][21];
    e.qf = e.T[23][27];

    if (full) WriteKeyData(e, report);
}

// Shows the values as they stand after reading: a CRDRDEP of 0 still prints as 0, since the
// waterlogging rule replaces it later, and an OPTDU given as 0 prints as 50.
void WriteKeyData(const EngineState& e, TextOut& report) {
    const auto& T = e.T;
    report.print("KEY DATA").endLine();
    report.endLine();
    report.tab(11).print("Dimensions: ");
    report.tab(25).print("nominated height (m) -  ").num(e.nominatedHeight);
    report.tab(75).print("potential rooting depth (cm) - ").num(e.potentialRootingDepth).endLine();
    report.endLine();
    report.tab(15).print("non-limiting rooting depth (NLD, cm) - ").num(e.nld);
    report.tab(75).print("critical drained depth (CRDRDEP, cm) - ").num(e.crdrdep).endLine();
    report.endLine();
    report.tab(11).print("Temperatures (deg. C): ").endLine();
    report.endLine();
    // The thresholds are derived from breakpoints: one degree above the first for both cold
    // factors, one below the second for heat. A T(17, 2) of 36 prints as 35.
    report.tab(15).print("Thresholds:    brief cold - ").num(keep(double(T[15][1]) + 1));
    report.tab(55).print("extended cold - ").num(keep(double(T[16][1]) + 1));
    report.tab(95).print("heat damage - ").num(keep(double(T[17][2]) - 1)).endLine();
    report.endLine();
    // These are the table's own cardinal temperatures, without the 0.01 adjustments of
    // WorkingCardinals.
    report.tab(15).print("Cardinal temps for devel.:  TA = ").num(T[18][1]);
    report.tab(60).print("TB = ").num(T[18][2]);
    report.tab(75).print("TC = ").num(T[18][3]);
    report.tab(90).print("TD = ").num(T[18][4]).endLine();
    report.endLine();
    report.tab(15).print("Development units (DUs):").endLine();
    report.endLine();
    report.tab(30).print("optimum per week (OPTDU) = ").num(e.optdu).endLine();
    report.endLine();
    // 9999 marks a perennial and is not a total of units, so it gets its own wording.
    if (e.sumdu == 9999)
        report.tab(30).print("Perennial growth.  SUMDU = 9999").endLine();
    else
        report.tab(30).print("SUMDU (total DUs for growth season) = ").num(e.sumdu).endLine();
    // The form feed closes the page, so what is printed next starts on a new one.
    report.print("\f");
}

}  // namespace tav
