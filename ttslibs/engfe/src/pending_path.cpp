// Stand-ins until the real members land; each file goes with its unit.
#include "engfe/morphological_pronouncer.h"

void aMorphologicalPronouncer::pushLine(int, int, bool) {}
void aMorphologicalPronouncer::popLine(int, int) {}
char aMorphologicalPronouncer::nounce2(char) { return '\\'; }
