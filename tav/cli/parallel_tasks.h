// Runs independent tasks on several threads.
#pragma once

#include <functional>
#include <vector>

namespace tav::cli {

// Runs every task once, on this thread and up to `jobs` - 1 more (at most one a task and four a
// core); a thread the system cannot start leaves its share to the others. Returns when all are
// done; the first exception a task threw is then thrown again.
void RunTasks(const std::vector<std::function<void()>>& tasks, int jobs);

}  // namespace tav::cli
