/*
 * Asks whether the report goes to a file the user names or to TAV.OUT, and stores the answer in
 * the context. reportFileNameFrom checks and completes a typed name; AskReportFileName repeats its
 * prompt until that yields one.
 */
#include "tav/shell/report_file_name.h"

#include "common/files.h"
#include "common/number_format.h"

namespace tav {

std::optional<std::string> reportFileNameFrom(const std::string& typed) {
    // Blanks around the name are not part of it.
    std::string name = trimRight(typed);
    // trimRight left the leading blanks; an entry of blanks alone ends up empty and is refused
    // below.
    std::size_t first = name.find_first_not_of(' ');
    name = first == std::string::npos ? std::string() : name.substr(first);
    // The length is taken after trimming: "  maize " counts five characters and becomes
    // "MAIZE.OUT", while nine are refused.
    if (name.empty() || name.size() > 8 || !isPlainFileName(name)) return std::nullopt;
    return upperCase(name) + ".OUT";
}

void AskReportFileName(TavState& st) {
    Console& screen = st.screen;
    // Both answers lead to a file, so this is set before asking.
    st.context.outputToFile = "y";
    int answer = 0;
    do {
        screen.clear();
        screen.locate(6, 24);
        screen.print("Do you want to:");
        screen.locate(8, 28);
        screen.print("(1) Make a permanent file ?");
        screen.locate(10, 28);
        screen.print("(2) Accept the temporary file ?");
        screen.locate(13, 24);
        answer = menuNumber(screen.inputNumber("Enter a number:    "));
    } while (answer != 1 && answer != 2);

    if (answer == 2) {
        st.context.reportFile = "TAV.OUT";
        return;
    }
    for (;;) {
        screen.clear();
        screen.locate(10, 4);
        std::string typed =
            screen.inputText("Enter filename wanted (no extension, 8 chars max.):    ");
        if (std::optional<std::string> name = reportFileNameFrom(typed)) {
            st.context.reportFile = *name;
            return;
        }
    }
}

}  // namespace tav
