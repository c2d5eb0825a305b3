// Stand-ins until the real members land; each file goes with its unit.
#include "engfe/morphological_pronouncer.h"

int aMorphologicalPronouncer::parseWord(int, int, int, int, int, int) { return 1; }
void aMorphologicalPronouncer::scanSyllablesFrom(int, int) {}
void aMorphologicalPronouncer::sPrefix(int) {}
