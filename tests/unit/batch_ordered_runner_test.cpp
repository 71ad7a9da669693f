// The ordered runner: whatever the number of threads and the size of the chunks, the sink sees
// the chunks' bytes in chunk order, each chunk made from the state the chunks before it leave;
// a failing step stops the run, and what reached the sink is the output of the chunks before it.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "batch/ordered_runner.h"

namespace tav::batch {
namespace {

constexpr long long kItems = 300;

// Item i's bytes, made from the running total of the items before it (the carried state).
std::string ItemText(long long i, long long stateBefore) {
    return std::to_string(i) + ":" + std::to_string(stateBefore) + (i % 37 == 0 ? "!" : "") + ",";
}

// What a serial run of the first `chunks` chunks of `chunkSize` items gives.
std::string ExpectedBytes(long long chunkSize, long long chunks) {
    std::string out;
    long long state = 0;
    for (long long i = 0; i < std::min(kItems, chunkSize * chunks); ++i) {
        out += ItemText(i, state);
        state += i;
    }
    return out;
}

enum class Fault { None, Prepare, Make, Sink };

struct Outcome {
    std::string bytes;
    std::vector<std::string> errors;
    long long sinkCalls = 0;
    std::string thrown;  // what the run threw, "" when none
};

Outcome OrderedOutcome(int threads, long long chunkSize, Fault fault, long long faultChunk) {
    struct Chunk {
        long long index = 0, first = 0, last = 0, start = 0;
    };
    ThreadPool pool(threads);
    std::vector<Chunk> slots(OrderedWindow(pool));
    long long next = 0, state = 0, chunk = 0;
    Outcome run;
    std::atomic<bool> wrongWorker{false};
    OrderedSteps steps;
    steps.prepare = [&](std::size_t slot) {
        if (next >= kItems) return false;
        if (fault == Fault::Prepare && chunk == faultChunk) throw std::runtime_error("prepare");
        Chunk& c = slots[slot];
        c.index = chunk++;
        c.first = next;
        c.last = std::min(kItems, next + chunkSize) - 1;
        c.start = state;
        next = c.last + 1;
        return true;
    };
    steps.advance = [&](std::size_t slot) {
        for (long long i = slots[slot].first; i <= slots[slot].last; ++i) state += i;
    };
    steps.make = [&](int worker, std::size_t slot, ChunkOutput& out) {
        if (worker < 1 || worker >= std::max(2, pool.Size())) wrongWorker = true;
        const Chunk& c = slots[slot];
        if (fault == Fault::Make && c.index == faultChunk) throw std::runtime_error("make");
        // Chunks finish out of order: some take longer.
        for (long long k = 0; k < (c.index * 7919) % 13; ++k) std::this_thread::yield();
        long long s = c.start;
        for (long long i = c.first; i <= c.last; ++i) {
            out.bytes += ItemText(i, s);
            if (i % 37 == 0) out.errors.push_back("item " + std::to_string(i));
            s += i;
        }
    };
    steps.sink = [&](std::size_t slot, const ChunkOutput& out) {
        if (fault == Fault::Sink && slots[slot].index == faultChunk)
            throw std::runtime_error("sink");
        ++run.sinkCalls;
        run.bytes += out.bytes;
        run.errors.insert(run.errors.end(), out.errors.begin(), out.errors.end());
    };
    try {
        RunOrdered(pool, steps);
    } catch (const std::runtime_error& e) {
        run.thrown = e.what();
    }
    EXPECT_FALSE(wrongWorker) << "make was given a worker number out of range";
    return run;
}

TEST(OrderedRunner, TheSinkSeesTheSerialBytesForEveryThreadCountChunkSizeAndFault) {
    struct Case {
        Fault fault;
        long long at;  // the chunk that fails
        const char* thrown;
    };
    const Case cases[] = {
        {Fault::None, 0, ""},           {Fault::Sink, 0, "sink"}, {Fault::Sink, 5, "sink"},
        {Fault::Make, 0, "make"},       {Fault::Make, 3, "make"}, {Fault::Prepare, 0, "prepare"},
        {Fault::Prepare, 4, "prepare"},
    };
    for (const int threads : {0, 1, 2, 3, 9})
        for (const long long chunkSize : {1LL, 7LL, 64LL, 1000LL})
            for (const Case& c : cases) {
                const long long chunks = (kItems + chunkSize - 1) / chunkSize;
                if (c.at >= chunks) continue;
                const Outcome run = OrderedOutcome(threads, chunkSize, c.fault, c.at);
                const std::string where = std::to_string(threads) + " threads, chunks of " +
                                          std::to_string(chunkSize) + ", fault " +
                                          std::to_string(static_cast<int>(c.fault)) + " at " +
                                          std::to_string(c.at);
                EXPECT_EQ(run.thrown, c.thrown) << where;
                // Every chunk before the failing one reached the sink, in order, and none after.
                const long long through = c.fault == Fault::None ? chunks : c.at;
                EXPECT_EQ(run.sinkCalls, through) << where;
                EXPECT_EQ(run.bytes, ExpectedBytes(chunkSize, through)) << where;
                std::vector<std::string> errors;
                for (long long i = 0; i < std::min(kItems, through * chunkSize); i += 37)
                    errors.push_back("item " + std::to_string(i));
                EXPECT_EQ(run.errors, errors) << where;
            }
}

TEST(OrderedRunner, NoChunkAtAllEndsAtOnce) {
    for (const int threads : {0, 4}) {
        ThreadPool pool(threads);
        bool made = false, sunk = false;
        OrderedSteps steps;
        steps.prepare = [](std::size_t) { return false; };
        steps.make = [&](int, std::size_t, ChunkOutput&) { made = true; };
        steps.sink = [&](std::size_t, const ChunkOutput&) { sunk = true; };
        RunOrdered(pool, steps);
        EXPECT_FALSE(made || sunk) << threads << " threads";
    }
}

}  // namespace
}  // namespace tav::batch
