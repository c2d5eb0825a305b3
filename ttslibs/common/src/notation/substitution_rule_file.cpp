// Reading one substitution rule file: one reader at a time in the process,
// the file and the scanner released whatever happens.
#include "cppbase/data_file_stream.h"
#include "notation/substitution_rule_file.h"

#include <filesystem>
#include <iostream>
#include <mutex>

#include "common/notation/substitution_rules.h"
#include "common/phonemes/phoneme_inventory.h"
#include "message_table.h"
#include "notation/substitution_rule_scanner.h"

namespace {

// Reads one substitution rule file into a rule set and keeps the numbered messages used on the
// way. SRFLexer takes a process-wide lock, checks the inventory, opens the file, runs the scanner
// to the end of the input and copies out its counters. Problems within a rule become messages in
// the caller's list and reading goes on, while a failure of the reading itself is raised as an
// exception. Both kinds take their text and severity from the one table below, which is searched
// by halving and so must stay in ascending order.
constexpr aMessageSeverity W = warningSeverity;
constexpr aMessageSeverity E = errorSeverity;
constexpr aMessageSeverity F = fatalErrorSeverity;

// Ordered by number. The texts say "Error" whatever their severity: a
// Warning marks a repaired rule, an Error a rejected one.
constexpr aMessageTableEntry messageTable[] = {
    {26601, F, "kind is %(1)."},
    {26602, W, "*** %(a)Error in position %(1) of line %(2):%(b)the control character %(3) is not valid in a substitution rule file.  A terminating quote has been assumed before the end of the line."},
    {26603, W, "*** %(a)Error in position %(1) of line %(2):%(b)the element \"ANY\" is misplaced in this substitution rule.  The misplaced element has been ignored."},
    {26604, W, "*** %(a)Error in position %(1) of line %(2):%(b)the element \"NULL\" is not allowed on the left side of a substitution rule.  The element has been ignored."},
    {26605, W, "*** %(a)Error in position %(1) of line %(2):%(b)the element \"NULL\" is misplaced in this substitution rule.  The misplaced element has been ignored."},
    {26606, W, "*** %(a)Error in position %(1) of line %(2):%(b)the element \"OLD\" is not allowed on the left side of a substitution rule.  The element has been ignored."},
    {26607, W, "*** %(a)Error in position %(1) of line %(2):%(b)the element \"OLD\" is misplaced in this substitution rule.  The misplaced element has been ignored."},
    {26608, E, "*** %(a)Error in position %(1) of line %(2):%(b)an arrow was found in an unexpected position in this substitution rule.  This substitution rule has been rejected."},
    {26609, W, "*** %(a)Error in position %(1) of line %(2):%(b)an extraneous vertical bar follows another vertical bar in this substitution rule.  The extraneous vertical bar has been ignored."},
    {26610, W, "*** %(a)Error in position %(1) of line %(2):%(b)an extraneous vertical bar was found where an element was expected in this substitution rule.  The extraneous vertical bar has been ignored."},
    {26611, W, "*** %(a)Error in position %(1) of line %(2):%(b)an extraneous vertical bar was found in this substitution rule.  The extraneous vertical bar has been ignored."},
    {26612, W, "*** %(a)Error in position %(1) of line %(2):%(b)only one comma is allowed on the right side of a substitution rule.  The comma has been treated as a hyphen."},
    {26613, W, "*** %(a)Error in position %(1) of line %(2):%(b)a comma appears where a rule element was expected.A comma cannot be a phoneme character.  The comma has been treated as a hyphen."},
    {26614, W, "*** %(a)Error in position %(1) of line %(2):%(b)a comma is not allowed on the left side of a rule.  The comma has been ignored."},
    {26615, W, "*** %(a)Error in position %(1) of line %(2):%(b)an extraneous comma appears in this substitution rule.  The extraneous comma has been ignored."},
    {26616, W, "*** %(a)Error in position %(1) of line %(2):%(b)a hyphen appears where a rule element was expected.  A hyphen cannot be a phoneme character.  The hyphen has been ignored."},
    {26617, W, "*** %(a)Error in position %(1) of line %(2):%(b)an extraneous hyphen appears in this substitution rule.  The extraneous hyphen has been ignored."},
    {26618, W, "*** %(a)Error in position %(1) of line %(2):%(b)the phoneme character \"%(3)\" is misplaced in this substitution rule.  The misplaced character has been ignored."},
    {26619, F, "Side is empty"},
    {26620, F, "The hyphen is a defined as a phone."},
    {26621, F, "The comma is defined as a phone."},
    {26622, F, "SRFLexer could not open \"%(1)\" for binary input."},
    {26623, F, "SRFLexer caught an unexpected exception"},
    {26624, W, "*** %(a)Error in position %(1) of line %(2):%(b)the character \"%(3)\" is not defined in the phoneme inventory.  The phoneme character element has therefore been ignored."},
    {26625, W, "*** %(a)Error in position %(1) of line %(2):%(b)as a result of previously reported errors, the feature set is empty.  The feature set element has therefore been ignored."},
    {26626, F, "Element.kind is %(1)."},
    {26627, E, "*** %(a)Error in line %(1):%(b)this substitution rule is malformed:  it ends in a trailing hyphen and has no right side.  This substitution rule has therefore been rejected."},
    {26628, E, "*** %(a)Error in line %(1):%(b)this substitution rule is malformed:  it ends in a vertical bar and has no right side.  This substitution rule has therefore been rejected."},
    {26629, W, "*** %(a)Error in line %(1):%(b)this substitution rule is malformed:  it ends in a trailing hyphen or comma.  The trailing character has been ignored."},
    {26630, E, "*** %(a)Error in line %(1):%(b)this substitution rule is malformed:  it has no right side, possibly as a result of previously reported errors.  This substitution rule has therefore been rejected."},
    {26631, W, "*** %(a)Error in line %(1):%(b)this substitution rule is malformed:  it ends in a vertical bar.  The trailing vertical bar has been ignored."},
    {26632, E, "*** %(a)Error in line %(1):%(b)this substitution rule is malformed:  it has no right side.  This substitution rule has therefore been rejected."},
    {26633, F, "LineKind is \"%(1)\" and State is \"%(2)\"."},
    {26634, E, "*** %(a)Error in line %(1):%(b)this substitution rule is malformed:  as a result of previously reported rules, its left side is empty.  This substitution rule has therefore been rejected."},
    {26635, E, "*** %(a)Error in line %(1):%(b)this substitution rule is malformed:  as a result of previously reported rules, its right side is empty.  This substitution rule has therefore been rejected."},
    {26636, E, "*** %(a)Error in line %(1):%(b)this substitution rule is malformed because its right side has fewer elements than its left side.  Deleted elements in substitution rules must now be explicitly indicated using \"NULL\" elements.  This substitution rule has therefore been rejected."},
    {26637, F, "LineKind is %(1)."},
    {26638, E, "*** %(a)Error in line %(1):%(b)this substitution rule is malformed because the right side element %(2) is \"NULL\", but is not paired with a left side element which is a phoneme character.  This substitution rule has therefore been rejected."},
    {26639, W, "*** %(a)Error in the feature set in line %(1):%(b)a vertical bar has been assumed before feature \"%(2)\"."},
    {26640, W, "*** %(a)Error in the feature set in line %(1):%(b)a vertical bar has been assumed before feature \"%(2)\"."},
    {26641, W, "*** %(a)Error in the left side of the substitution rule in line %(1):%(b)a hyphen has been assumed before feature \"%(2)\"."},
    {26642, W, "*** %(a)Error in the right side of the substitution rule in line %(1):%(b)a hyphen has been assumed before feature \"%(2)\"."},
    {26643, F, "LineKind is %(1)."},
    {26644, W, "*** %(a)Error in the feature set in line %(1):%(b)feature \"%(2)\" occurs more than once in the feature set.  The respecified feature has been ignored."},
    {26645, W, "*** %(a)Error in the feature set in line %(1):%(b)feature \"%(2)\" is incompatible with a phone.  The feature has been ignored."},
    {26646, W, "*** %(a)More than %(1) errors were found in this substitution rule file; the rest of them are not shown."},
};

// The scanner's context is one per file, but channels setting up together
// read their rule files one after the other.
std::mutex& ReaderLock() {
  // A static inside a function is constructed on the first call, and the language makes that
  // construction happen once even when several threads arrive together. The callers get a
  // reference to the same mutex, which is what makes the lock process-wide.
  static std::mutex lock;
  return lock;
}

// A symbol without a definition is not a phone, and neither is one that is defined as something
// else. Only a real phone makes SRFLexer refuse the inventory.
bool IsPhone(const aPhonemeInventory& inventory, char symbol) {
  const aPhonemeDefinition* definition = inventory.findDefinition(symbol);
  return definition != nullptr && definition->isPhone();
}

}  // namespace

// Looks the number up in messageTable and fills its inserts. The texts use at most %(3), so the
// fourth insert is passed empty. A number that is not in the table does not fail here:
// TableMessage returns a fatal message naming that number instead. The source place defaults to
// the caller's own, so a wrapper around this function has to pass its caller's place along, as the
// raising function below does.
aMessage SubstitutionRuleFileMessage(uint16_t number, std::string insert1, std::string insert2,
                                     std::string insert3, const char* sourceFile,
                                     uint32_t sourceLine) {
  return TableMessage(messageTable, number, std::move(insert1), std::move(insert2),
                      std::move(insert3), std::string(), sourceFile, sourceLine);
}

// Does not return. The severity still comes from the table, so a number raised here should be one
// of the F rows; the kind is what a handler sees as the sort of failure. No third insert can be
// given, which suits the F texts, as they use two at most.
void RaiseSubstitutionRuleFileError(anExceptionKind kind, uint16_t number, std::string insert1,
                                    std::string insert2, const char* sourceFile,
                                    uint32_t sourceLine) {
  anException(kind, SubstitutionRuleFileMessage(number, std::move(insert1), std::move(insert2),
                                                std::string(), sourceFile, sourceLine))
      .raise();
}

// The five counters are written only after the scan has finished, so when an exception leaves this
// function they keep the caller's values. Rules are added to ruleSet during the scan, however, and
// those accepted before a failure are not taken out again here. Messages already issued likewise
// remain in the list.
void SRFLexer(const aString& pathName, const aPhonemeInventory& inventory, bool trace,
              bool scannerDebug, aSubstitutionRuleSet& ruleSet, unsigned& rules,
              unsigned& lexicalErrors, unsigned& repairedRules, unsigned& rejectedRules,
              unsigned& cleanRules, aMessageList& messages) {
  // Held until the function is left, by return or by exception, so a second thread waits here for
  // the whole reading of the first file.
  const std::lock_guard<std::mutex> hold(ReaderLock());
  try {
    // Hyphen and comma separate the elements of a rule. If either were also a phone, the same
    // character could be read both ways, so such an inventory is refused before the file is
    // opened.
    if (IsPhone(inventory, '-')) RaiseSubstitutionRuleFileError(valueError, 26620);
    if (IsPhone(inventory, ',')) RaiseSubstitutionRuleFileError(valueError, 26621);
    const std::string path(pathName.text(), pathName.length());
    // A pipe, a folder or a device is refused (15106) without waiting on it.
    aDataFileStream file(pathName);
    // The path goes into the message as its first insert, which shows which rule file could not be
    // read.
    if (!file.is_open()) RaiseSubstitutionRuleFileError(pathOpenError, 26622, path);

    if (trace) std::cerr << "[SRFLexer] Entered beforeKeywordState" << std::endl;
    // The scanner works directly on this stream and fills ruleSet and messages as it goes. It is
    // declared after the file and so is destroyed before it, which keeps the stream alive for as
    // long as the scanner can use it.
    aSubstitutionRuleScanner scanner(file, std::cerr, inventory, ruleSet, messages, trace);
    scanner.set_debug(scannerDebug ? 1 : 0);
    // One call reads the whole file: the token actions do the work, and the scan ends when
    // endOfInput returns 0.
    scanner.yylex();
    const aRuleCounters& counted = scanner.counters();
    // rules is the sum of cleanRules and repairedRules; rejected rules are counted apart from it.
    // With 5 clean, 2 repaired and 1 rejected rule, rules is 7.
    rules = counted.rules;
    lexicalErrors = counted.lexicalErrors;
    repairedRules = counted.repairedRules;
    rejectedRules = counted.rejectedRules;
    cleanRules = counted.cleanRules;
    if (trace && counted.cleanRules > 0) {
      std::cerr << "[SRFLexer] After processing, the substitution rule set is:\n";
      ruleSet.print(std::cerr, "");
      std::cerr.flush();
    }
  } catch (const anException&) {
    // These exceptions already carry their own numbered message, such as 26622 for a file that did
    // not open. Without this handler the next one would replace it with the general 26623.
    throw;
  } catch (...) {
    // Whatever else was thrown, including the std::runtime_error of the scanner's LexerError,
    // leaves as 26623, so callers have only anException to handle. The original text is not passed
    // on.
    RaiseSubstitutionRuleFileError(unexpectedExceptionError, 26623);
  }
}
