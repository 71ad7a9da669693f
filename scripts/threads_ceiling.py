#!/usr/bin/python3
"""Prints how many times more runs tav-bench's BM_BatchRunsOnThreads made on 8 threads than on
1: the best rate of each over the JSON outputs given (every round of a bench script, one thread
also pinned to core 0), as the batches' times are the least of their rounds."""
import json
import sys

best = {}
for path in sys.argv[1:]:
    with open(path) as f:
        for b in json.load(f)["benchmarks"]:
            if b.get("run_type") != "iteration" or not b["name"].startswith("BM_BatchRunsOnThreads"):
                continue
            best[b["threads"]] = max(best.get(b["threads"], 0), b["items_per_second"])
print("%.2f" % (best[8] / best[1]))
