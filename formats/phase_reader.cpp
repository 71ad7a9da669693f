/*
 * Takes the phase file line by line into records, the tag at the start of a line deciding which
 * values it fills. ReadPhaseFile tracks the current record and the rank of its last line: a DU
 * line opens the next record, and the other tags must follow in rising rank. The field functions
 * pick values out by column. PhaseProblemOf then judges a finished record by its flags and values,
 * and ProblemText words the result.
 */
#include "formats/phase_reader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "common/arith.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/number_format.h"

namespace tav {

namespace {

bool StartsWith(const std::string& s, const char* tag) {
    return s.rfind(tag, 0) == 0;
}

bool BlankLine(const std::string& s) {
    return s.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

float DuField(const std::string& line, int p) {
    // The three-character tag puts field 1 at column 4; its first column is skipped, so p = 1
    // takes columns 5 to 8 and p = 12 columns 49 to 52.
    return Keep(ReadNumber(MidText(line, static_cast<std::size_t>(4 * p + 1), 4)));
}

// The tag is one character longer than on a DU line, which moves each field one column right: p =
// 1 takes columns 6 to 9.
int16_t GlrField(const std::string& line, int p) {
    return ToInt16(ReadNumber(MidText(line, static_cast<std::size_t>(4 * p + 2), 4)));
}

float LgsField(const std::string& line, int p) {
    return Keep(ReadNumber(MidText(line, static_cast<std::size_t>(4 * p + 2), 4)));
}

float SumField(const std::string& line) {
    return Keep(ReadNumber(MidText(line, 5)));
}

PhaseData ReadPhaseFile(const std::string& path, int phaseCount) {
    // Records are indexed from 1 in an array of kMaxPhases + 1, so this bound keeps every index
    // below in range.
    if (phaseCount < 0 || phaseCount > kMaxPhases)
        throw FatalError("a phase sequence has 1 to 6 phases, not " + std::to_string(phaseCount));
    PhaseData data;
    data.phaseCount = phaseCount;
    LineFile file(path);
    int k = 0;     // the record being read
    int rank = 0;  // 1 DU, 2 GLR, 3 LGS, 4 SUM: the last line taken into record k
    while (!file.AtEnd()) {
        const std::string& line = file.ReadLine();
        if (BlankLine(line)) continue;
        int lineRank = StartsWith(line, "DU ")    ? 1
                       : StartsWith(line, "GLR ") ? 2
                       : StartsWith(line, "LGS ") ? 3
                       : StartsWith(line, "SUM ") ? 4
                                                  : 0;
        const std::string where = path + ", line " + std::to_string(file.LineNumber());
        if (lineRank == 0) throw FatalError(where + ": not a line of a phase record");
        if (lineRank == 1) {
            ++k;
            rank = 1;
            // Must come before records[k] is touched. Lines after this point are not checked
            // either, and a count of 0 stops at the first DU line.
            if (k > phaseCount) break;  // records beyond the sequence are not needed
            PhaseRecord& r = data.records[k];
            r.hasDu = true;
            for (int p = 1; p <= kPeriods; ++p) r.du[p] = DuField(line, p);
            continue;
        }
        // Catches a line before any DU line, a repeated tag (GLR after GLR, 2 <= 2) and a reversed
        // one (GLR after LGS, 2 <= 3). A gap passes: SUM straight after DU leaves hasGlr false for
        // PhaseProblemOf to report.
        if (k == 0 || lineRank <= rank)
            throw FatalError(where + ": a " + line.substr(0, line.find(' ')) +
                             " line out of its place in a phase record");
        rank = lineRank;
        PhaseRecord& r = data.records[k];
        if (lineRank == 2) {
            r.hasGlr = true;
            for (int p = 1; p <= kPeriods; ++p) r.glr[p] = GlrField(line, p);
        } else if (lineRank == 3) {
            r.hasLgs = true;
            for (int p = 1; p <= kPeriods; ++p) r.lgs[p] = LgsField(line, p);
        } else {
            r.hasSum = true;
            r.sumdu = SumField(line);
        }
    }
    // The total is held within the float range, whatever a hand-made file holds.
    for (int i = 1; i <= phaseCount; ++i)
        if (data.records[i].hasSum)
            data.totalSumdu = Keep(std::clamp(double(data.totalSumdu) + data.records[i].sumdu,
                                              -double(FLT_MAX), double(FLT_MAX)));
    return data;
}

PhaseProblem PhaseProblemOf(const PhaseRecord& r) {
    if (!r.hasDu) return PhaseProblem::NoRecord;
    if (!r.hasGlr) return PhaseProblem::NoGlr;
    if (!r.hasSum) return PhaseProblem::NoSumdu;
    // The comparisons are negated so that a NaN, which fails every comparison, counts as a problem
    // too.
    if (!(r.sumdu > 0)) return PhaseProblem::ZeroSumdu;
    if (!(r.sumdu <= kMaxUnits)) return PhaseProblem::Huge;
    for (int p = 1; p <= kPeriods; ++p)
        if (!(std::fabs(r.du[p]) <= kMaxUnits)) return PhaseProblem::Huge;
    return PhaseProblem::None;
}

std::string ProblemText(PhaseProblem p) {
    switch (p) {
        case PhaseProblem::None:
            break;
        case PhaseProblem::NoRecord:
            return "no phase record in PHASE.DAT";
        case PhaseProblem::NoGlr:
            return "the phase record ends after its DU line";
        case PhaseProblem::NoSumdu:
            return "no SUMDU (a perennial plant file, or a phase record cut short)";
        case PhaseProblem::ZeroSumdu:
            return "SUMDU is not above 0, so the phase has no length";
        case PhaseProblem::Huge:
            return "a DU or SUMDU beyond 1000000, which no plant file gives";
    }
    return std::string();
}

}  // namespace tav
