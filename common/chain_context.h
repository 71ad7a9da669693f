// The record that survives a hand-over from one program of the suite to another.
#pragma once

#include <array>
#include <string>

namespace tav {

struct ChainContext {
    float climateKind = 0;  // 1 to 6
    float criticalPhase = 0;
    std::string climateDataKind;  // "ACTUAL" or "AVERAGE"
    std::string outputToFile;     // "y": reports go to a file
    float phaseReturn = 0;
    std::string permanentOutputFile;  // batch output file, NAME.OUT
    std::string batchFlag;            // "Y": TAV runs a MULTITAV run list
    std::string periodDirectory;      // "MONTHS", "TENDAYS", "WEEKS"
    std::string periodLabel;          // "", " ", "Tenday period", "Week no."
    float phaseCount = 0;
    std::string reportMode;          // "START", "FULL", "SOIL", "CLIMATE", "PREDICN", "LASTLINES"
    std::string reportFile;          // "TAV.OUT" or NAME.OUT
    std::string plantDirectory;      // "PLANTS/GENERAL/" or "PLANTS/PHASIC/TEMPDAY/"
    float daysPerPeriod = 0;         // 30, 10, 7
    bool hasPeriodHeadings = false;  // false: no table (a fresh context)
    std::array<std::string, 12> periodHeadings;  // periods 1 to 12

    // Creates an empty table of 12 empty texts.
    void newPeriodHeadings() {
        hasPeriodHeadings = true;
        periodHeadings.fill(std::string());
    }
};

// The context file: the fifteen slots in their fixed order, one line each, "name=value". Numbers
// are written as decimals; texts in double quotes, with \" and \\ standing for a quote and a
// backslash; the period headings are "none" or twelve quoted texts separated by commas.
std::string formatContext(const ChainContext& c);
// Reads a context file's text; a slot that is missing or unreadable keeps its fresh value. Throws
// FatalError naming `source` for a line that names no slot.
ChainContext parseContext(const std::string& text, const std::string& source);

ChainContext loadContextFile(const std::string& path);
void saveContextFile(const std::string& path, const ChainContext& c);

// The name of the context file that `chain` writes in the working directory.
inline constexpr const char* kContextFileName = "CHAIN.CTX";

}  // namespace tav
