// Run lists as `tav batch --run-list` reads them: the list of the fuzz bytes, and a long list of
// those bytes over and over read in slices on a pool's threads. A list is read or refused whole;
// a list read in slices gives the runs, files and indices of one reading; the cursor gives every
// run once and every index names a file of the list.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "batch/fingerprint.h"
#include "batch/thread_pool.h"
#include "common/errors.h"
#include "fuzz/fuzz_support.h"
#include "tav/cli/run_list.h"

namespace {

using tav::cli::RunList;

// The hash of every run of the list by its file names, "plant|soil|climate|kind" a run; 0 when
// the list is refused (the same list must be refused the same way however it is read).
std::uint64_t RunsOf(const std::string& path, int kind, tav::batch::ThreadPool* pool) {
    std::uint64_t runs = tav::batch::kFnvOffset;
    try {
        if (pool) pool->StartTasks();
        RunList list = [&] {
            try {
                RunList read = RunList::Read(path, "PLANTS/GENERAL/", kind, nullptr, pool);
                if (pool) pool->FinishTasks();
                return read;
            } catch (...) {
                if (pool) pool->FinishTasks();
                throw;
            }
        }();
        RunList::Cursor cursor(list);
        tav::PredictionFiles files;
        for (long long r = 0; r < list.Size(); ++r) {
            const RunList::Indices i = cursor.Next();
            if (i.plant < 0 || i.soil < 0 || i.climate < 0 ||
                i.plant >= static_cast<int>(list.Plants().size()) ||
                i.soil >= static_cast<int>(list.Soils().size()) ||
                i.climate >= static_cast<int>(list.Climates().size()))
                std::abort();
            list.FilesOf(i, files);
            for (const std::string* part : {&files.plantPath, &files.soilPath, &files.climatePath})
                runs = tav::batch::Fnv1a(std::string_view(part->data(), part->size() + 1), runs);
            runs = tav::batch::Fnv1a(std::to_string(files.climateKind), runs);
        }
    } catch (const tav::FatalError&) {
        runs = 0;
    } catch (const std::runtime_error&) {  // a usage error: a climate name with no kind
        runs = 0;
    }
    return runs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tav::batch::ThreadPool pool(2);
    const int kind = static_cast<int>(size % 6) + 1;
    const std::string path = tav::fuzz::Serve("RUNS.TMP", data, size);
    if (RunsOf(path, kind, nullptr) != RunsOf(path, kind, &pool)) std::abort();
    // One input in four is also read as a long list, long enough to be read in two slices (128 KiB
    // a slice at least), that slow reading kept from slowing every input.
    if (size == 0 || size % 4 != 0) return 0;
    std::string longList;
    while (longList.size() < (260u << 10))
        longList.append(reinterpret_cast<const char*>(data), size);
    const std::string longPath = tav::fuzz::Serve(
        "LONG.TMP", reinterpret_cast<const uint8_t*>(longList.data()), longList.size());
    if (RunsOf(longPath, kind, nullptr) != RunsOf(longPath, kind, &pool)) std::abort();
    return 0;
}
