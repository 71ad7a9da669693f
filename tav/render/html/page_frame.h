// The frame of every page: the document head with its style sheet, and the end.
#pragma once

#include <string>
#include <string_view>

namespace tav::html {

// "<!DOCTYPE html>" up to the opening <body>; `title` is escaped here.
void OpenPage(std::string& out, std::string_view title);
void ClosePage(std::string& out);

}  // namespace tav::html
