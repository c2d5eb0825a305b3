#pragma once
// The signature objects of the data block: the rule matcher and the
// classifier.

#include "emupp/sig_classifier.h"
#include "emupp/sig_matcher.h"
