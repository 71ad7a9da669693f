// The printed report of a phase sequence: the heading, the phase data as read, and the limitation
// rating sequences with the results of every starting period.
#pragma once

#include <string>
#include <vector>

#include "common/chain_context.h"
#include "common/text_out.h"
#include "formats/phase_reader.h"
#include "phasetav/sequence_analysis.h"

namespace tav {

// Title, the plant files of the run list (the first 12 characters of each line of MULTFILE.TMP)
// and the SUMDU of the whole cycle.
void PrintReportHeading(TextOut& out, const ChainContext& ctx,
                        const std::vector<std::string>& runList, float totalSumdu);

// Phase SUMDUs, TAV's phase lengths, DUs and GLRs per period, then a form feed. A phase whose
// record lacks a line shows a note in place of that line's values.
void PrintPhaseData(TextOut& out, const ChainContext& ctx, const PhaseData& data);

// The table of LR sequences with the results of the starts 1 to 12 (a form feed and the table
// heading again after start 6).
void PrintSequences(TextOut& out, const ChainContext& ctx, const PhaseData& data,
                    const SequenceAnalysis& a);

// In place of the table, when some phase cannot be laid out: which phases and why.
void PrintUnusablePhases(TextOut& out, const PhaseData& data);

}  // namespace tav
