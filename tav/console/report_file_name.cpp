#include "tav/console/report_file_name.h"

#include "common/files.h"
#include "common/number_format.h"
#include "common/typed_name.h"

namespace tav {

std::string reportFileNameProblem(const std::string& typed) {
    return typedNameProblem(withoutBlanksAround(typed), 8);
}

std::optional<std::string> reportFileNameFrom(const std::string& typed) {
    // Blanks around the name are not part of it.
    if (!reportFileNameProblem(typed).empty()) return std::nullopt;
    return upperCase(withoutBlanksAround(typed)) + ".OUT";
}

void AskReportFileName(TavState& st) {
    Console& screen = st.screen;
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
    // A refused name is asked for again with the reason below the prompt.
    std::string problem;
    for (;;) {
        screen.clear();
        if (!problem.empty()) {
            screen.locate(12, 4);
            screen.print(problem);
        }
        screen.locate(10, 4);
        std::string typed =
            screen.inputText("Enter filename wanted (no extension, 8 chars max.):    ");
        if (std::optional<std::string> name = reportFileNameFrom(typed)) {
            st.context.reportFile = *name;
            return;
        }
        problem = reportFileNameProblem(typed);
    }
}

}  // namespace tav
