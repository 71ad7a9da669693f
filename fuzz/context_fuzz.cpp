// The context file handed from one program to the next.
#include <cstdint>
#include <string>

#include "common/errors.h"
#include "formats/context_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        tav::ChainContext c = tav::ParseContext(text, "fuzz");
        // What is read must write and read back to the same record.
        std::string again = tav::FormatContext(c);
        if (tav::FormatContext(tav::ParseContext(again, "again")) != again) __builtin_trap();
    } catch (const tav::FatalError&) {
    }
    return 0;
}
