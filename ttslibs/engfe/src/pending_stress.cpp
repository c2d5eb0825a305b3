// Stand-ins until the real members land; each file goes with its unit.
#include "engfe/morphological_pronouncer.h"

bool aMorphologicalPronouncer::ending2() { return true; }
void aMorphologicalPronouncer::reduce(int, int) {}
