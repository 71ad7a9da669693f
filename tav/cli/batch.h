// `tav batch`: every run of a run list, in order, as CSV, JSON lines or reports; in parallel,
// with the same bytes for any number of jobs; optionally one shard of the list.
#pragma once

namespace tav::cli {

int RunBatch(int argc, char** argv);

}  // namespace tav::cli
