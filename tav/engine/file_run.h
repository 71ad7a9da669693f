// The setting of one run made from named files rather than from TAV's dialogue: a context of the
// run's climate kind, a console that shows nothing, and the run context over a given report.
#pragma once

#include <string>

#include "common/chain_context.h"
#include "common/console.h"
#include "common/text_out.h"
#include "tav/engine/engine.h"
#include "tav/engine/prediction.h"

namespace tav {

// A report channel that keeps nothing.
class NullOut : public TextOut {
  protected:
    void emit(std::string_view) override {}
    void emitLineEnd() override {}
};

// The run's climate kind: files.climateKind, or when 0 the kind of the climate file's extension.
// A FatalError when that gives no kind from 1 to 6.
int RunClimateKind(const PredictionFiles& files);

class FileRun {
  public:
    // A FatalError when the files give no climate kind (files.climateKind 0 and a climate file
    // name with no kind's extension) or a kind outside 1 to 6.
    FileRun(const PredictionFiles& files, const std::string& reportMode, TextOut& report);
    FileRun(const FileRun&) = delete;
    FileRun& operator=(const FileRun&) = delete;

    RunContext& run() { return run_; }
    const ChainContext& context() const { return context_; }

  private:
    ChainContext context_;
    ScriptInput input_{{}};
    Console screen_;
    RunContext run_;
};

// The names the results give the files: the ones given, else the file names of the paths.
std::string PlantNameOf(const PredictionFiles& files);
std::string SoilNameOf(const PredictionFiles& files);
std::string ClimateNameOf(const PredictionFiles& files);

}  // namespace tav
