// CLIMATE's typed answers for a new climate file, as the tests that store one type them.
#pragma once

#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace tav::e2e {

// CLIMATE's answers for one new monthly actual climate file NAME at site SITE, then the exit.
inline std::string ClimateSession(const std::string& name, const std::string& site) {
    std::vector<std::string> a = {"1", "1", "1", "1", site, "1", name, "1", "45", "1"};
    for (int item = 1; item <= 11; ++item) {
        if (item == 5) {
            a.push_back("1");
            continue;
        }
        if (item == 6) a.push_back("1");  // item 6 typed at the keyboard
        for (int j = 1; j <= 12; ++j)
            a.push_back(std::to_string(item == 4 ? j % 2 : item == 8 ? j - 4 : 10 + j));
        a.push_back("1");
    }
    for (const char* t : {"10 00 E", "Nowhere", "1", "2", "3", "Tester", "22 Dec 2026", "Bureau",
                          "Normals", "Fields", "", "", ""})
        a.push_back(t);
    a.push_back("4");
    return Lines(a);
}

}  // namespace tav::e2e
