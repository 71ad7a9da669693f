// The record that survives a hand-over from one program of the suite to another (its file, the
// context file, is formats/context_file.h).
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
    void NewPeriodHeadings() {
        hasPeriodHeadings = true;
        periodHeadings.fill(std::string());
    }
};

}  // namespace tav
