// The type strings under which the English front end records its read-only
// tables in the process's shared-resource registry.
#pragma once

#include "cppbase/astring.h"

namespace EnglishFrontEndResource {
const aString &AuxiliaryDictionary();          // "EnglishFrontEnd.AuxiliaryDictionary"
const aString &BinaryPhraseStructureRules();   // "EnglishFrontEnd.BinaryPhraseStructureRules"
const aString &CompactedDisambiguationFile();  // "EnglishFrontEnd.CompactedDisambiguationFile"
const aString &CompactedNGramTables();         // "EnglishFrontEnd.CompactedNGramTables"
const aString &DictCIFile();                   // "EnglishFrontEnd.DictCIFile"
const aString &DictCIRymFile();                // "EnglishFrontEnd.DictCIRymFile"
const aString &DictCITabFile();                // "EnglishFrontEnd.DictCITabFile"
const aString &EndingsHashTable();             // "EnglishFrontEnd.EndingsHashTable"
const aString &HashedTagsHashTable();          // "EnglishFrontEnd.HashedTagsHashTable"
const aString &HyphenatedWordsHashTables();    // "EnglishFrontEnd.HyphenatedWordsHashTables"
const aString &PARSFile();                     // "EnglishFrontEnd.PARSFile"
const aString &SpeakMFile();                   // "EnglishFrontEnd.SpeakMFile"
const aString &TrieFile();                     // "EnglishFrontEnd.TrieFile"
const aString &UncompactedDisambiguationFile();// "EnglishFrontEnd.UncompactedDisambiguationFile"
const aString &UnlikelyProperNounsHashTable(); // "EnglishFrontEnd.UnlikelyProperNounsHashTable"
} // namespace EnglishFrontEndResource
