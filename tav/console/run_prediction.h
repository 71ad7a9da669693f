// One run of TAV: the report file, the report header, the plant file and the engine's steps, then
// the end of the run.
#pragma once

#include <string>

#include "common/text_out.h"
#include "tav/console/tav_state.h"
#include "tav/render/text/report_header.h"

namespace tav {

// The plant file of the run: the phasic directory in a phase sequence, else plantDirectory.
std::string PlantFilePath(const TavState& st);

// Makes one run with the current files, reportMode and reportFile, and ends it.
void RunPrediction(TavState& st);

}  // namespace tav
