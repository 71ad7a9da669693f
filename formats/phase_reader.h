// Reading PHASE.DAT: the PhaseRecords that TAV appends, one per phase run, in phase order.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tav {

inline constexpr int kMaxPhases = 6;
inline constexpr int kPeriods = 12;

// The values of one phase as read. Arrays are indexed by period 1 to 12 (index 0 unused).
struct PhaseRecord {
    bool hasDu = false;  // a "DU " line was read for this phase (the record exists)
    bool hasGlr = false;
    bool hasLgs = false;
    bool hasSum = false;
    std::array<float, kPeriods + 1> du{};     // DU(k, p)
    std::array<int16_t, kPeriods + 1> glr{};  // GLR(k, p)
    std::array<float, kPeriods + 1> lgs{};    // L(k, p), TAV's LGS of the phase alone
    float sumdu = 0;                          // SUMDU(k)
};

// Why a phase cannot take part in the sequencing.
enum class PhaseProblem {
    None,
    NoRecord,   // PHASE.DAT holds fewer records than phases
    NoGlr,      // a record cut short after its DU line
    NoSumdu,    // no SUM line: a perennial plant file (TAV writes only DU and GLR), or cut short
    ZeroSumdu,  // SUMDU 0 or below: the phase would have no length
    Huge,       // a DU or the SUMDU beyond kMaxUnits, which no plant gives
};

// The largest DU or SUMDU that the analysis takes (TAV writes DUs of at most 300; a field of four
// characters holds at most 9999). Beyond it the sums could overflow.
inline constexpr float kMaxUnits = 1e6f;

struct PhaseData {
    int phaseCount = 0;                               // n
    std::array<PhaseRecord, kMaxPhases + 1> records;  // phases 1 to n
    float totalSumdu = 0;                             // sum of the SUMDUs read
};

// Reads the first `phaseCount` (0 to 6) records of the phase file. A record begins at a "DU " line
// and takes the "GLR ", "LGS " and "SUM " lines that follow it, in that order, so a record with
// lines missing never puts later records out of step. Blank lines are skipped; a line with another
// tag, or a tag out of its order, is a FatalError naming the file and the line, as is a missing
// file.
PhaseData ReadPhaseFile(const std::string& path, int phaseCount);

// The value of field p (1 to 12) of a DU, GLR or LGS line: the 4 characters that follow the
// field's first column (which holds the blank of a non-negative number).
float DuField(const std::string& line, int p);
int16_t GlrField(const std::string& line, int p);
float LgsField(const std::string& line, int p);
// SUMDU: everything from column 5 to the end of the line.
float SumField(const std::string& line);

PhaseProblem PhaseProblemOf(const PhaseRecord& r);
// Words for the report, "no phase record in PHASE.DAT" and so on; empty for None.
std::string ProblemText(PhaseProblem p);

}  // namespace tav
