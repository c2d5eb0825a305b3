// Stand-ins until the real members land; each file goes with its unit.
#include "engfe/morphological_pronouncer.h"

// Gives callers minimal, fixed results: text buffers come back as empty strings, the length as
// zero, and copying a candidate is a plain assignment.
void aMorphologicalPronouncer::nounce(const char*, char* out, int& length) {
  if (out != nullptr) out[0] = '\0';
  length = 0;
}
bool aMorphologicalPronouncer::nounce1(const char*) { return true; }
void aMorphologicalPronouncer::nounceWord(const char*) {}
void aMorphologicalPronouncer::clearPronouncerState() {}
void aMorphologicalPronouncer::copyCandidate(aPronunciationCandidate& to, const aPronunciationCandidate& from) { to = from; }
void aMorphologicalPronouncer::restoreCandidateState() {}
char* aMorphologicalPronouncer::describeCandidate(char* out, int size, bool) const {
  // With a size of zero or less, out is returned untouched; otherwise it must hold at least the
  // terminator.
  if (size > 0) out[0] = '\0';
  return out;
}
void aMorphologicalPronouncer::showData() const {}
void aMorphologicalPronouncer::showLine(const char*) const {}
