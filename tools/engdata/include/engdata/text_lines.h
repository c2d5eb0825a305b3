// Splits a text into lines at a line feed, a carriage return or both.
#pragma once

#include <functional>
#include <string_view>

// Calls Each with every line (without its line end) and its number from 1.
void ForEachLine(std::string_view Text, const std::function<void(std::string_view, unsigned)> &Each);
