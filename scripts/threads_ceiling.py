#!/usr/bin/python3
"""Prints how many times more runs tav-bench's BM_BatchRunsOnThreads made on 8 threads than on
1: the ratio of the two rates of each JSON output given (one per round of a bench script, the
two measured one after the other), the median over the rounds."""
import json
import statistics
import sys

ratios = []
for path in sys.argv[1:]:
    with open(path) as f:
        rate = {b["threads"]: b["items_per_second"] for b in json.load(f)["benchmarks"]
                if b.get("run_type") == "iteration" and b["name"].startswith("BM_BatchRunsOnThreads")}
    if 1 in rate and 8 in rate:
        ratios.append(rate[8] / rate[1])
print("%.2f" % statistics.median(ratios))
