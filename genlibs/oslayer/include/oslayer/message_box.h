#pragma once
// The message box: there is no desktop to show it on, so its title and text
// go to the standard error stream as one line, "<title>: <text>".

#include <string>

void ShowErrorMessageBox(const std::string &text, const std::string &title);
