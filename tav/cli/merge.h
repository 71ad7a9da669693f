// `tav merge`: joins the pieces of a sharded batch, in shard order, into what the whole batch
// writes; pieces of tav map are handed to tav-map.
#pragma once

namespace tav::cli {

int RunMerge(int argc, char** argv);

}  // namespace tav::cli
