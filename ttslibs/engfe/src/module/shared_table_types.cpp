/*
 * Supplies the fixed type names that tell the kinds of shared front-end data apart. Each function
 * keeps its own string and returns a reference to it, so repeated calls give the same object and
 * copy nothing. The names must stay different from one another, or two kinds of data could be
 * taken for one.
 */
#include "engfe/module/shared_table_types.h"

// Made on first use, so that no other static object depends on their order.
const aString &EnglishFrontEndResource::AuxiliaryDictionary() {
  // The language makes this initialization happen once, even when several threads make the first
  // call together.
  static const aString type("EnglishFrontEnd.AuxiliaryDictionary");
  return type;
}
const aString &EnglishFrontEndResource::BinaryPhraseStructureRules() {
  static const aString type("EnglishFrontEnd.BinaryPhraseStructureRules");
  return type;
}
// Kept apart from UncompactedDisambiguationFile, as the two forms need separate names.
const aString &EnglishFrontEndResource::CompactedDisambiguationFile() {
  static const aString type("EnglishFrontEnd.CompactedDisambiguationFile");
  return type;
}
const aString &EnglishFrontEndResource::CompactedNGramTables() {
  static const aString type("EnglishFrontEnd.CompactedNGramTables");
  return type;
}
const aString &EnglishFrontEndResource::DictCIFile() {
  static const aString type("EnglishFrontEnd.DictCIFile");
  return type;
}
const aString &EnglishFrontEndResource::DictCIRymFile() {
  static const aString type("EnglishFrontEnd.DictCIRymFile");
  return type;
}
const aString &EnglishFrontEndResource::DictCITabFile() {
  static const aString type("EnglishFrontEnd.DictCITabFile");
  return type;
}
const aString &EnglishFrontEndResource::EndingsHashTable() {
  static const aString type("EnglishFrontEnd.EndingsHashTable");
  return type;
}
const aString &EnglishFrontEndResource::HashedTagsHashTable() {
  static const aString type("EnglishFrontEnd.HashedTagsHashTable");
  return type;
}
// One name stands for several tables here, unlike the single hash tables around it.
const aString &EnglishFrontEndResource::HyphenatedWordsHashTables() {
  static const aString type("EnglishFrontEnd.HyphenatedWordsHashTables");
  return type;
}
const aString &EnglishFrontEndResource::PARSFile() {
  static const aString type("EnglishFrontEnd.PARSFile");
  return type;
}
const aString &EnglishFrontEndResource::SpeakMFile() {
  static const aString type("EnglishFrontEnd.SpeakMFile");
  return type;
}
const aString &EnglishFrontEndResource::TrieFile() {
  static const aString type("EnglishFrontEnd.TrieFile");
  return type;
}
const aString &EnglishFrontEndResource::UncompactedDisambiguationFile() {
  static const aString type("EnglishFrontEnd.UncompactedDisambiguationFile");
  return type;
}
const aString &EnglishFrontEndResource::UnlikelyProperNounsHashTable() {
  static const aString type("EnglishFrontEnd.UnlikelyProperNounsHashTable");
  return type;
}
