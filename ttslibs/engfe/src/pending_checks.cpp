// Stand-ins until the real members land; each file goes with its unit.
#include "engfe/morphological_pronouncer.h"

bool aMorphologicalPronouncer::breakWord(int) { return false; }
bool aMorphologicalPronouncer::qend(int) { return false; }
