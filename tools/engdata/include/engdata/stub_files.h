// A minimal rule file the loader accepts: one empty layer.
#pragma once

#include <string>

std::string RuleFileStub();          // 48 bytes
