// `tav predict`: one prediction from three files, as a report, JSON or CSV.
#pragma once

namespace tav::cli {

int RunPredict(int argc, char** argv);

}  // namespace tav::cli
