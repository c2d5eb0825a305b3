// Stand-ins until the real members land; each file goes with its unit.
#include "engfe/morphological_pronouncer.h"

bool aMorphologicalPronouncer::ending() { return false; }
bool aMorphologicalPronouncer::ending3() { return false; }
int aMorphologicalPronouncer::findClassCharacter(const char*, const char*, int, int) const { return -1; }
bool aMorphologicalPronouncer::absorbAtSyllable() { return false; }
void aMorphologicalPronouncer::loadEnding(const char*, bool) {}
