// PHASE.DAT as PHASETAV reads, analyses and reports it, for every phase count.
#include <cmath>
#include <cstdint>
#include <string>

#include "common/chain_context.h"
#include "common/errors.h"
#include "common/text_out.h"
#include "formats/phase_reader.h"
#include "fuzz/fuzz_support.h"
#include "phasetav/sequence_analysis.h"
#include "phasetav/sequence_report.h"

// Runs the same bytes through reading, analysis and report once per phase count, and traps when a
// result or the printed text is not finite.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = tav::fuzz::Serve("PHASE.DAT", data, size);
    for (int n = 1; n <= tav::kMaxPhases; ++n) {
        // The try sits inside the loop so that a FatalError ends only this count and the next one
        // still runs.
        try {
            tav::PhaseData phases = tav::ReadPhaseFile(path, n);
            tav::ChainContext ctx;
            // The settings vary with the count: 3 gives climate kind 2 and critical phase 1, while
            // 4 gives kind 1 and critical phase 2.
            ctx.phaseCount = static_cast<float>(n);
            ctx.climateKind = static_cast<float>(n % 2 + 1);
            ctx.criticalPhase = static_cast<float>(n / 2);
            ctx.NewPeriodHeadings();
            tav::SequenceAnalysis a;
            tav::ResetAnalysis(a);
            // The flag is true for odd counts, the same ones that get climate kind 2 above.
            tav::AnalyseSequence(phases, n % 2 == 1, ctx.criticalPhase, a);
            tav::StringOut out("\r\n");
            tav::PrintReportHeading(out, ctx, {"A.PLT"}, phases.totalSumdu);
            tav::PrintPhaseData(out, ctx, phases);
            tav::PrintSequences(out, ctx, phases, a);
            tav::PrintUnusablePhases(out, phases);
            for (int s = 1; s <= tav::kPeriods; ++s) {
                const tav::SequenceResult& r = a.results[s];
                if (!std::isfinite(r.lgs) || !std::isfinite(r.lrSum) || !std::isfinite(r.worstLr) ||
                    !std::isfinite(r.criticalLr))
                    __builtin_trap();
            }
            // Catches non-finite numbers that arise only while printing and so do not show in the
            // results checked above.
            if (out.Text().find("NaN") != std::string::npos ||
                out.Text().find("INF") != std::string::npos)
                __builtin_trap();
        } catch (const tav::FatalError&) {
        }
    }
    return 0;
}
