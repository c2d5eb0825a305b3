// Stand-ins until the real members land; each file goes with its unit.
#include "engfe/morphological_pronouncer.h"

bool aMorphologicalPronouncer::breakUp(const char*, const char*, int, int, int, int) { return false; }
