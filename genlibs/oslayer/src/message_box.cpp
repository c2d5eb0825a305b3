/*
 * Reports an error as one "title: text" line on standard error, flushed at once.
 */
#include "oslayer/message_box.h"

#include <cstdio>

void ShowErrorMessageBox(const std::string &text, const std::string &title) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  std::fflush(stderr);
}
