// `tav check [DIR]`: reads every catalogue of a working directory and every data file in its
// folders, and lists on standard output, with file and line, what TAV would refuse or misread.
#pragma once

namespace tav::cli {

int RunCheck(int argc, char** argv);

}  // namespace tav::cli
