// Catalogue files as the chooser lists them and as CLIMATE extends them.
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/clock.h"
#include "common/errors.h"
#include "formats/catalogue_file.h"
#include "fuzz/fuzz_support.h"
#include "program/catalogue_chooser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = tav::fuzz::Serve("CAT.NAM", data, size);
    static std::FILE* sink = std::fopen("/dev/null", "w");
    // Page through the whole listing, try numbers in and out of range, then pick line 1.
    tav::ScriptInput in({"-1", "2.5", "0", "0", "0", "0", "0", "30", "1", "999"});
    tav::Console screen(in, sink, false, tav::SystemClock());
    try {
        tav::ChooseFromCatalogue(screen, path, tav::ChooserFlavour::Tav);
    } catch (const tav::InputEnded&) {
    } catch (const tav::FatalError&) {
    }
    try {
        tav::AddCatalogueEntry(path, "NEWFILE.CML", "  A new site");
    } catch (const tav::FatalError&) {
    }
    return 0;
}
