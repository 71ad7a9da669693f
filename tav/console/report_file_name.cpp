/*
 * Asks the user which file a report should go to and stores the answer in the context. Checking
 * and converting a typed name rest on the same test, so a refused name comes with a reason to
 * show.
 */
#include "tav/console/report_file_name.h"

#include "common/files.h"
#include "common/number_format.h"
#include "common/typed_name.h"

namespace tav {

std::string ReportFileNameProblem(const std::string& typed) {
    // Blanks are trimmed before the limit of 8 applies, so eight letters with spaces around them
    // still pass.
    return TypedNameProblem(WithoutBlanksAround(typed), 8);
}

std::optional<std::string> ReportFileNameFrom(const std::string& typed) {
    // Blanks around the name are not part of it.
    if (!ReportFileNameProblem(typed).empty()) return std::nullopt;
    // Typing " run1 " gives "RUN1.OUT".
    return UpperCase(WithoutBlanksAround(typed)) + ".OUT";
}

void AskReportFileName(TavState& st) {
    Console& screen = st.screen;
    st.context.outputToFile = "y";
    int answer = 0;
    do {
        screen.Clear();
        screen.Locate(6, 24);
        screen.Print("Do you want to:");
        screen.Locate(8, 28);
        screen.Print("(1) Make a permanent file ?");
        screen.Locate(10, 28);
        screen.Print("(2) Accept the temporary file ?");
        screen.Locate(13, 24);
        answer = MenuNumber(screen.InputNumber("Enter a number:    "));
    } while (answer != 1 && answer != 2);

    if (answer == 2) {
        st.context.reportFile = "TAV.OUT";
        return;
    }
    // A refused name is asked for again with the reason below the prompt.
    std::string problem;
    for (;;) {
        screen.Clear();
        if (!problem.empty()) {
            screen.Locate(12, 4);
            screen.Print(problem);
        }
        // The cursor moves here after the reason is printed, so the prompt starts on row 10 and
        // not behind the message on row 12.
        screen.Locate(10, 4);
        std::string typed =
            screen.InputText("Enter filename wanted (no extension, 8 chars max.):    ");
        if (std::optional<std::string> name = ReportFileNameFrom(typed)) {
            st.context.reportFile = *name;
            return;
        }
        problem = ReportFileNameProblem(typed);
    }
}

}  // namespace tav
