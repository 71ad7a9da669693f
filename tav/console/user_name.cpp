/*
 * Asks again until the name fits the limit: 65 characters pass and 66 bring the message, while an
 * empty name is returned at once.
 */
#include "tav/console/user_name.h"

namespace tav {

std::string InputUserName(Console& screen, const std::string& prompt) {
    for (;;) {
        std::string name = screen.InputText(prompt);
        if (name.size() <= kUserNameMax) return name;
        screen
            .Print("      Your name is longer than " + std::to_string(kUserNameMax) +
                   " characters: please shorten it.")
            .EndLine();
    }
}

}  // namespace tav
