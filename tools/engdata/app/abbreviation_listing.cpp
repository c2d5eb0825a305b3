/*
 * Writes one tab-separated line for each abbreviation in the table: key, expansion, pattern group,
 * the letter case it needs, whether it is read anywhere or only in context, and its other
 * expansions. Each entry's pattern table is cut into single patterns, and the abbreviation
 * elements in them are tried against the key as written, capitalised and in capitals. What the
 * patterns allow is gathered over the whole table before the line is written.
 */
#include "abbreviation_listing.h"

#include <set>
#include <string>
#include <vector>

#include "common/frontend/latin1_character_classes.h"
#include "engfe/tagging/sentence_store.h"
#include "engfe/text/abbreviation_tables.h"

namespace {

// These comparisons are of addresses, not letters: the special texts act as markers, so an
// ordinary expansion with the same spelling at another address is not taken for one.
bool SpecialText(const char *text) {
  return text == KEEP_ORIGINAL_STRING || text == SINGULAR_FORM_RETRIEVED_FROM_TABLE ||
         text == PLURAL_FORM_RETRIEVED_FROM_TABLE || text == KEEP.text || text == DELETE.text ||
         text == EOS_PERIOD.text;
}

}  // namespace

void ListAbbreviations(std::ostream &Out) {
  std::vector<const aPatternElement *> groups;
  for (const anAbbreviationEntry *head : AbbreviationsTable)
    for (const anAbbreviationEntry *entry = head; entry != nullptr; entry = entry->next) {
      // Entries that point to the same pattern table share a number, given in order of first
      // appearance.
      size_t group = 0;
      while (group < groups.size() && groups[group] != entry->patterns) ++group;
      if (group == groups.size()) groups.push_back(entry->patterns);
      bool lowerCase = false, capital = false, capitalsOnly = false, anywhere = false;
      std::string capitalised = entry->key, capitals = entry->key;
      for (char &c : capitals) c = Latin1UpperCase(c);
      capitalised[0] = capitals[0];
      // The set drops repeated expansions and keeps the rest sorted, so the last column does not
      // depend on pattern order.
      std::set<std::string> others;
      for (const aPatternElement *begin = entry->patterns; (begin->flags & endOfPatternTable) == 0;) {
        // The search starts one past begin, so a first-element mark on begin itself does not end
        // the pattern at once.
        const aPatternElement *end = begin + 1;
        while ((end->flags & (firstPatternElement | endOfPatternTable)) == 0) ++end;
        // A pattern whose only other words are an optional one or the
        // abbreviation's period reads the abbreviation wherever it stands.
        bool bare = true;
        for (const aPatternElement *element = begin; element < end; ++element)
          bare = bare && ((element->kind & abbreviationElement) != 0 || (element->flags & optionalPatternElement) != 0 ||
                          element->bitmap == PERIOD);
        for (const aPatternElement *element = begin; element < end; ++element) {
          if ((element->kind & abbreviationElement) == 0) continue;
          // A pattern for case-blind input only, or one that asks for a
          // number mode, reads no ordinary text.
          const bool ordinary = (element->flags & REQUIRE_I_NOCASE) == 0 && element->bitmap == 0;
          lowerCase = lowerCase || (ordinary && bare && MatchTextPasses(*element, entry->key, AmericanEnglish));
          anywhere = anywhere || (ordinary && bare && MatchTextPasses(*element, capitalised.c_str(), AmericanEnglish));
          // Unlike the two tests above, this one does not ask for a bare pattern, so an entry can
          // be "capital" and still need its context.
          capital = capital || (ordinary && MatchTextPasses(*element, capitalised.c_str(), AmericanEnglish));
          capitalsOnly = capitalsOnly || (ordinary && MatchTextPasses(*element, capitals.c_str(), AmericanEnglish));
          if (element->Expansion != nullptr && !SpecialText(element->Expansion->text))
            others.insert(element->Expansion->text);
        }
        begin = end;
      }
      // The loosest case wins: "any" before "capital" before "capitals". "mode" is left when no
      // ordinary element passed these tests.
      Out << entry->key << '\t' << entry->expansion << '\t' << group << '\t'
          << (lowerCase ? "any" : capital ? "capital" : capitalsOnly ? "capitals" : "mode") << '\t'
          << (anywhere ? "anywhere" : "context") << '\t';
      const char *separator = "";
      for (const std::string &other : others) {
        Out << separator << other;
        separator = "|";
      }
      Out << '\n';
    }
}
