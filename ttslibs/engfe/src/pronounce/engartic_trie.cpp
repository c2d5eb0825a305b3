// The British trie of the pronunciation unit: loading it once per process,
// searching it, and searching it again with the spelling varied.

#include <iostream>

#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "engfe/module/english_front_end.h"
#include "engfe/pronounce/british_trie.h"
#include "engfe/pronounce/engartic.h"
#include "module/engfe_resource_name.h"

namespace {

// Looks up pronunciations in a trie file held as a shared resource, and gives spellings the trie
// lacks a second chance. initializeTrie sets trieField, and the searches answer false while it is
// null. searchTrie uses a fresh aTrieSearch per call and passes damage on to reportTrieDamage.
// tryVariation walks an ending backwards through theVariationTable, replaces or drops it, and
// calls searchTrie again; it depends on the LongestMatch that a search of the same spelling gave.
// AppendPluralSuffix then restores the plural sound where the table asks for it.
constexpr uint32_t loadingTrace = 0x400;
constexpr uint32_t searchTrace = 0x800000;
constexpr uint32_t nodeTrace = 0x10000000;

// The object comes back as void*, so the cast must name the type that the builder in
// initializeTrie releases; otherwise the wrong destructor would run.
void FreeTrieFileInformation(void* object, const aString*, const aString*) {
  delete static_cast<aTrieFileInformation*>(object);
}

const char* TagText(int partOfSpeech) { return PartOfSpeechTagImage(static_cast<aPartOfSpeechTag>(partOfSpeech)); }

// The tag a possessive stands for, and the singular of a plural noun.
int WithoutPossessive(int tag) {
  // Number is kept here: K_NNS_PS becomes K_NNS, not K_NN. tryVariation takes that further step
  // itself for singularNoun.
  switch (tag) {
    case K_NN_PS: return K_NN;
    case K_NNS_PS: return K_NNS;
    case K_NP_PS: return K_NP;
    default: return tag;
  }
}

// Count of '*' characters put before the spelling. They let the backward walk pass the first
// letter and still read inside the key, so a path through theVariationTable may be at most this
// much longer than the word.
constexpr std::size_t variationMargin = 9;
constexpr std::size_t deferralDepth = 3;

}  // namespace

void engartic::initializeTrie(const aString& fileName) {
  const bool trace = traces(loadingTrace);
  if (trace) std::cerr << "[engartic.initializeTrie] Entered for file \"" << fileName.text() << "\"." << std::endl;
  trieHandleField = std::make_unique<aReadOnlySharedResource>(aString("EnglishFrontEnd.TrieFile"),
                                                              SharedResourceName(fileName));
  // Set only inside the builder, so it stays false when the resource already exists and the lambda
  // does not run.
  bool read = false;
  try {
    trieField = static_cast<const aTrieFileInformation*>(trieHandleField->acquireOrBuild(
        [&] {
          read = true;
          // Ownership goes to the shared resource, which disposes of the object through
          // FreeTrieFileInformation.
          return ReadTrieFile(fileName).release();
        },
        FreeTrieFileInformation));
  } catch (...) {
    if (trace) std::cerr << "[engartic.initializeTrie] In the catch block!" << std::endl;
    throw;
  }
  if (trace)
    std::cerr << (read ? "[engartic.initializeTrie] The trie was obtained by reading  the file:\n"
                       : "[engartic.initializeTrie] The trie was obtained from the shared resource:\n")
              << "   the trie file was read into address " << AddressImage(trieField->image) << " and has a size of "
              << trieField->size << "bytes;\n   the Parts of Speech Table is at address "
              << AddressImage(trieField->image + trieField->partsOfSpeechTable)
              << "\n   the Character Table is at address " << AddressImage(trieField->image + trieField->characterTable)
              << "\n   the initial trie node is at address " << AddressImage(trieField->image + trieField->initialNode)
              << "\n   the maximum valid offset is " << trieField->maximumValidOffset << std::endl;
}

void engartic::reportTrieDamage(const aTrieSearch& search) {
  if (trieDamageReportedField) return;
  // Set before reporting, so later searches that meet damage stay silent instead of repeating the
  // warning for each word.
  trieDamageReportedField = true;
  report(aMessage(37156, warningSeverity,
                  "[engartic.searchTrie] The trie file \"%(1)\" is damaged at offset %(2); the search that reached "
                  "it has ended as if the word were not in the trie.",
                  TTS_HERE, trieField->path.text(), UnsignedImage(search.damageOffset())));
}

bool engartic::searchTrie(std::string_view spelling, int partOfSpeech, int variant, std::string& result,
                          uint32_t& LongestMatch) {
  // Both outputs are reset before the null test, so a caller never sees values from an earlier
  // search. The spelling must not be a view of result, which is emptied here.
  result.clear();
  LongestMatch = 0;
  if (trieField == nullptr) return false;
  const bool trace = traces(searchTrace);
  if (trace)
    std::cerr << "[engartic.searchTrie] Spelling is \"" << spelling << "\", PartOfSpeech is " << TagText(partOfSpeech)
              << "; Variant is " << variant << "." << std::endl;
  aTrieSearch search(*trieField, traces(nodeTrace) ? &std::cerr : nullptr);
  const bool satisfied = search.search(spelling, partOfSpeech, variant, result, LongestMatch);
  if (search.damaged()) reportTrieDamage(search);
  if (trace) {
    if (search.failure() != 0)
      std::cerr << "[engartic.searchTrie] Returned false [" << search.failure() << "]; LongestMatch = " << LongestMatch
                << "." << std::endl;
    else
      std::cerr << "[engartic.searchTrie] Pronunciation = /" << result << "/; result = " << BoolImage(satisfied)
                << "; LongestMatch = " << LongestMatch
                << ";\n   satisfiesVariantCriterion = " << BoolImage(search.satisfiesVariant())
                << "; satisfiesPartOfSpeechCriterion = " << BoolImage(search.satisfiesPartOfSpeech()) << "."
                << std::endl;
  }
  return satisfied;
}

bool engartic::findPartOfSpeech(uint32_t entry, unsigned K, int partOfSpeech) {
  const bool trace = traces(searchTrace);
  if (trace)
    std::cerr << "[engartic.findPartOfSpeech] Entered with K = " << K << ", PartOfSpeech = " << TagText(partOfSpeech)
              << std::endl;
  if (trieField == nullptr) return false;
  aTrieSearch search(*trieField);
  // The listing must run before damaged() is asked, because the walk itself finds the damage. A
  // match from a damaged walk counts as not listed.
  const bool listed = search.listsPartOfSpeech(entry, K, partOfSpeech) && !search.damaged();
  if (search.damaged()) reportTrieDamage(search);
  if (trace) std::cerr << "[engartic.findPartOfSpeech] Returned " << BoolImage(listed) << "." << std::endl;
  return listed;
}

bool engartic::tryVariation(std::string_view spelling, int partOfSpeech, int variant, uint32_t LongestMatch,
                            std::string& result) {
  const bool trace = traces(searchTrace);
  if (trace)
    std::cerr << "[engartic.tryVariation] Entered:  Spelling = \"" << spelling << "\"; LongestMatch = " << LongestMatch
              << "." << std::endl;
  result.clear();
  // The key and the scratch string are members reused from call to call, so the spelling passed in
  // must not point into either of them.
  std::string& key = trieKeyField;
  key.assign(variationMargin, '*');
  key += spelling;
  const int singular = WithoutPossessive(partOfSpeech);
  // Takes both steps down: K_NNS_PS gives K_NNS in singular and K_NN here. Tags that are neither
  // plural nor possessive pass through unchanged.
  const int singularNoun = singular == K_NNS ? K_NN : singular;
  // Matches with a shorter ending that wait while a longer ending is tried. The latest one is
  // taken back first.
  struct { std::size_t entry, position; } stack[deferralDepth];
  std::size_t stacked = 0;
  std::size_t s = 1;
  std::size_t pos = key.size() - 1;
  uint32_t ignored = 0;
  for (;;) {
    uint8_t f, v, t;
    const aVariationEntry& e = theVariationTable[s];
    if (s != 0 && e.letter == key[pos]) {
      f = e.flags, v = e.variation, t = e.successor;
      if (trace)
        std::cerr << "[engartic.tryVariation] c = " << pos << "; ch = " << key[pos] << "; vte = " << s
                  << " = {letter = " << e.letter << ", flags = " << unsigned(f) << ", variation = " << unsigned(v)
                  << ", successor = " << unsigned(t) << "}." << std::endl;
    } else if (s != 0 && (e.flags & 0x80) == 0) {
      // Entries for alternative letters lie side by side, and bit 0x80 marks the last of them.
      // Without that bit the next entry is tried against the same letter.
      ++s;
      continue;
    } else {
      if (stacked == 0) break;
      --stacked;
      pos = stack[stacked].position;
      const aVariationEntry& popped = theVariationTable[stack[stacked].entry];
      // Clearing 0x40 keeps the entry from being postponed again, and a successor of 0 keeps the
      // walk from going down the longer path that has just failed.
      f = popped.flags & ~0x40, v = popped.variation, t = 0;
      if (trace)
        std::cerr << "[engartic.tryVariation] After reverting to stacked node; c = " << pos << "; ch = " << key[pos]
                  << "; f = " << unsigned(f) << "; v = " << unsigned(v) << "; s = " << unsigned(t) << "}." << std::endl;
    }
    // pos less the margin is the number of letters before the ending. For "cats" matched back to
    // the 's', pos is 12 and the stem has 3 letters, so this applies when LongestMatch is 3.
    if ((f & 0x30) != 0 && pos - variationMargin == LongestMatch && LongestMatch > 0) {
      searchTrie(spelling.substr(0, LongestMatch), (f & 0x10) != 0 ? singular : singularNoun, variant, result,
                 ignored);
      if ((f & 0x01) != 0) {
        AppendPluralSuffix(result);
        const std::size_t n = result.size();
        // For a two-letter spelling the syllable "iz" becomes "Ez": "abiz" has n = 4, so index 2
        // changes and "abEz" results.
        if (spelling.size() == 2 && (n == 4 || n == 5) && result.ends_with("iz")) result[n - 2] = 'E';
      }
      if (trace) std::cerr << "[engartic.tryVariation] Succeeded [longest match]:  Pronunciation = /" << result << "/." << std::endl;
      return true;
    }
    if ((f & 0x40) != 0) {
      // Bit 0x40 puts off this ending in favour of a longer one. With three already waiting it is
      // not stored, and the walk simply goes on.
      if (stacked < deferralDepth) stack[stacked++] = {s, pos};
    } else if (v != 0 && pos != variationMargin) {
      std::string& varied = trieScratchField;
      varied.assign(spelling.substr(0, pos - variationMargin));
      varied += theVariationStrings[v];
      searchTrie(varied, singularNoun, variant, result, ignored);
      // The test is on result, not on what searchTrie returned, so a pronunciation is used even
      // when the search answered false.
      if (!result.empty()) {
        if ((f & 0x01) != 0) AppendPluralSuffix(result);
        if (trace)
          std::cerr << "[engartic.tryVariation] Succeeded [Variation Table]:  Pronunciation = /" << result << "/."
                    << std::endl;
        return true;
      }
    }
    if (t != 0) {
      s = t;
      --pos;
    } else if (stacked == 0) {
      break;
    } else {
      // Index 0 stands for no entry; it sends the next round straight to the stack.
      s = 0;
    }
  }
  if (trace) std::cerr << "[engartic.tryVariation] Failed." << std::endl;
  result.clear();
  return false;
}

void AppendPluralSuffix(std::string& pronunciation) {
  if (pronunciation.empty()) return;
  // A final 'X' is dropped before the ending is chosen, so the sound before it decides: "katX"
  // gives "kats".
  if (pronunciation.back() == 'X') pronunciation.pop_back();
  const char last = pronunciation.empty() ? '\0' : pronunciation.back();
  if (last != '\0' && std::string_view("+KPTfkpt").find(last) != std::string_view::npos) {
    pronunciation += 's';
  } else if (last == 'E') {
    // The final 'E' is replaced, not followed, so "abE" becomes "abiz", while "abs" keeps its last
    // sound and becomes "absiz".
    pronunciation.back() = 'i';
    pronunciation += 'z';
  } else if (last != '\0' && std::string_view("SZsz").find(last) != std::string_view::npos) {
    pronunciation += "iz";
  } else {
    pronunciation += 'z';
  }
}
