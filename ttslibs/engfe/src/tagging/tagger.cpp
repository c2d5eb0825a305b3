/*
 * Fills the tagger's table members from objects held behind shared-resource handles, so that a
 * table already recorded is used again instead of being read or made anew. Each loader takes the
 * same path: Share asks the handle for its object, a build step runs if there is none, and
 * pointers and sizes are then copied into the members. Those members borrow from the shared object
 * and own nothing. The constructor just names the resources, so the loaders must run, as
 * initializeAll runs them, before the tables are used. A failed load throws and leaves its own
 * members as they were.
 */
#include "engfe/tagging/tagger.h"

#include <iostream>
#include <memory>

#include "cppbase/data_file.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "engfe/module/shared_table_types.h"
#include "engfe/tagging/tagger_data.h"
#include "engfe/tagging/tagger_images.h"
#include "module/engfe_resource_name.h"

namespace {

// Frees objects whose build step gave up a unique_ptr. The handle passes a plain void pointer, so
// T must be the very type given to Share for that handle, or the wrong destructor runs.
template <typename T> void DeleteShared(void *Object, const aString *, const aString *) {
  delete static_cast<T *>(Object);
}
// A Hashtable is freed by its own function and not by delete, so the handle that shares one needs
// this in place of DeleteShared.
void DeleteSharedHashtable(void *Object, const aString *, const aString *) {
  free_Hashtable(static_cast<Hashtable *>(Object), false);
}
// The release function has to match the table type it is registered for, since nothing checks the
// cast from void.
void DeleteSharedHashtableWithValues(void *Object, const aString *, const aString *) {
  free_Hashtable_with_values(static_cast<Hashtable_with_values *>(Object));
}

// The recorded object of the handle, built by Build when there is none yet;
// Built tells which. A failed build records nothing and throws.
template <typename aData, typename aBuild>
aData *Share(aReadOnlySharedResource &Handle, bool &Built, aSharedObjectReleaseFunction Release, aBuild &&Build) {
  // Cleared first, because the build step does not run when the handle already has an object, and
  // nothing else would set it.
  Built = false;
  // The object passes through a void pointer, so Build must return exactly aData for the cast back
  // to be valid. Build also hands over ownership: once recorded, the object is freed through
  // Release and not by the caller.
  return static_cast<aData *>(Handle.acquireOrBuild(
      [&]() -> void * {
        // Set before Build runs, so it is true even when Build then throws.
        Built = true;
        return Build();
      },
      Release));
}

// Runs Load; with tracing, names the loader in a line when Load throws.
template <typename aLoad> void TraceFailure(bool Tracing, const char *Operation, aLoad &&Load) {
  // Catches whatever type is thrown, since the trace line needs no more than the loader's name.
  try {
    Load();
  } catch (...) {
    if (Tracing) std::cerr << '[' << Operation << "]  In the catch block!" << std::endl;
    // Rethrows the same exception, so the caller gets the reader's own error whether tracing is on
    // or off.
    throw;
  }
}

// The list that takes a text reader's warnings about single lines: the
// front end's, or without one a list that prints them.
aMessageList &LineWarnings(const aMessageListSlot &Messages) {
  // One fallback list per thread, made at the first call there, so loaders on different threads do
  // not write to the same one. The returned reference is good until the thread ends.
  static thread_local aMessageList printing(false);
  return Messages.current() != nullptr ? *Messages.current() : printing;
}

// Read is the caller's phrase for a fresh build, such as "created"; it is chosen when Share had to
// run the build step.
const char *Source(bool Built, const char *Read) { return Built ? Read : "obtained from the shared resource"; }

} // namespace

// Without a list the message is dropped, so callers need not test for one first.
void aMessageListSlot::addMessage(const aMessage &Message) const {
  if (list != nullptr) list->addMessage(Message);
}

// Loads nothing: it just gives each handle its resource names. Tables read from files are keyed by
// the file's name as well, while the three made in code have no file and pass their own name
// twice. The n-gram file comes before the endings file here, but after it in initializeAll; all
// four are plain strings, so a swap compiles without complaint. Both calls need the same paths,
// because the handle is keyed by this one and the data is read from the other.
engparts::engparts(engfecds &Stores, aMessageList *const &Messages, const uint32_t &DebugFlags,
                   const aString &DisambComFile, const aString &ComNGramFile, const aString &EndingsFile,
                   const aString &DisambUncFile)
    : stores(Stores), messages(Messages), debugFlags(DebugFlags),
      compactedDisambiguationHandle(EnglishFrontEndResource::CompactedDisambiguationFile(), SharedResourceName(DisambComFile)),
      nGramHandle(EnglishFrontEndResource::CompactedNGramTables(), SharedResourceName(ComNGramFile)),
      endingsHandle(EnglishFrontEndResource::EndingsHashTable(), SharedResourceName(EndingsFile)),
      hashedTagsHandle(EnglishFrontEndResource::HashedTagsHashTable(), EnglishFrontEndResource::HashedTagsHashTable()),
      hyphenatedWordsHandle(EnglishFrontEndResource::HyphenatedWordsHashTables(),
                            EnglishFrontEndResource::HyphenatedWordsHashTables()),
      uncompactedDisambiguationHandle(EnglishFrontEndResource::UncompactedDisambiguationFile(),
                                      SharedResourceName(DisambUncFile)),
      unlikelyProperNounsHandle(EnglishFrontEndResource::UnlikelyProperNounsHashTable(),
                                EnglishFrontEndResource::UnlikelyProperNounsHashTable()) {}

// Loads all seven tables in a fixed order. The first failure leaves by exception: tables loaded
// before it stay set, and those after it are not attempted.
void engparts::initializeAll(const aString &DisambComFile, const aString &EndingsFile, const aString &ComNGramFile,
                             const aString &DisambUncFile) {
  // A refused file is named after the reader's own message.
  const auto named = [this](const aString &Path, auto Read) { ReadNamingDataFile(Path, messages.current(), Read); };
  // Each file loader is wrapped with its own path, so that an error can be tied to the file being
  // read at that moment.
  named(DisambComFile, [&] { initializeCompactedDisambiguationFile(DisambComFile); });
  named(EndingsFile, [&] { initializeEndingsHashTable(EndingsFile); });
  // This table set is made in code, so there is no path to name and no wrapper; the same holds for
  // the hashed tags and the unlikely proper nouns.
  initializeHyphenatedWordsHashTables();
  initializeHashedTags();
  named(ComNGramFile, [&] { initializeCompactedNGramTables(ComNGramFile); });
  initializeUnlikelyProperNounsHashTable();
  named(DisambUncFile, [&] { initializeUncompactedDisambiguationFile(DisambUncFile); });
}

// Path is opened just when the handle has no object yet. With a recorded one the file is not
// touched, and a change to it since then goes unseen.
void engparts::initializeCompactedDisambiguationFile(const aString &Path) {
  constexpr const char *Operation = "engparts.initializeCompactedDisambiguationFile";
  const bool trace = tracing(TaggerFileTraceFlag);
  if (trace) std::cerr << '[' << Operation << "]  Entered for file \"" << Path.text() << "\"." << std::endl;
  bool built = false;
  const aCompactedDisambiguation *data = nullptr;
  TraceFailure(trace, Operation, [&] {
    // The lambda releases the unique_ptr, which leaves the shared handle to free the object with
    // the matching DeleteShared.
    data = Share<aCompactedDisambiguation>(compactedDisambiguationHandle, built,
                                           DeleteShared<aCompactedDisambiguation>,
                                           [&] { return ReadCompactedDisambiguationFile(Path).release(); });
  });
  // Reached after a successful load, so data is set and the members change together. The part
  // codes and the texts get no count of their own; the number of deltas is the one kept for the
  // code arrays.
  cdisNumberOfDeltas = static_cast<uint32_t>(data->deltaCodes.size());
  cdisDeltaCodes = data->deltaCodes.data();
  cdisPartCodes = data->partCodes.data();
  cdisPartsOfSpeech = data->partsOfSpeechTexts.data();
  cdisHashCodesIndexSize = static_cast<uint32_t>(data->hashCodesIndex.size());
  cdisHashCodesIndex = data->hashCodesIndex.data();
  // The rest formats addresses and counts for the trace, so it is skipped when tracing is off.
  if (!trace) return;
  std::cerr << '[' << Operation << "]  The compacted disambiguation\n   file information was "
            << Source(built, "obtained by reading the file") << ":\n   cdisNumberOfDeltas is " << cdisNumberOfDeltas
            << "\n   cdisDeltaCodes is at address " << AddressImage(cdisDeltaCodes)
            << "\n   cdisPartCodes is at address " << AddressImage(cdisPartCodes)
            << "\n   cdisPartsOfSpeech is at address " << AddressImage(cdisPartsOfSpeech)
            << "\n   cdisHashCodesIndexSize is " << cdisHashCodesIndexSize
            << "\n   cdisHashCodesIndex is at address " << AddressImage(cdisHashCodesIndex) << std::endl;
}

// Follows the same steps for a text file. Its warnings about single lines come from the build
// step, so a user who gets the recorded table sees none of them.
void engparts::initializeUncompactedDisambiguationFile(const aString &Path) {
  constexpr const char *Operation = "engparts.initializeUncompactedDisambiguationFile";
  const bool trace = tracing(TaggerFileTraceFlag);
  if (trace) std::cerr << '[' << Operation << "]  Entered for file \"" << Path.text() << "\"." << std::endl;
  bool built = false;
  const anUncompactedDisambiguation *data = nullptr;
  TraceFailure(trace, Operation, [&] {
    data = Share<anUncompactedDisambiguation>(uncompactedDisambiguationHandle, built,
                                              DeleteShared<anUncompactedDisambiguation>,
                                              [&] { return LoadUncompactedDisambiguation(Path, LineWarnings(messages)).release(); });
  });
  // The text, the offsets and the count must come from one object, because the offsets have
  // meaning for that text alone.
  udisText = data->text;
  udisEntries = data->offsets;
  udisNumberOfEntries = data->count;
  if (!trace) return;
  std::cerr << '[' << Operation << "]  The address of the\n   uncompacted disambiguation file ("
            << AddressImage(udisEntries) << ") and its size (" << udisNumberOfEntries << ") were\n   "
            << Source(built, "obtained by reading the file") << '.' << std::endl;
}

// Takes all the n-gram arrays from one shared object, so deltas, values and index cannot come from
// different files.
void engparts::initializeCompactedNGramTables(const aString &Path) {
  constexpr const char *Operation = "engparts.initializeCompactedNGramTables";
  const bool trace = tracing(TaggerFileTraceFlag);
  if (trace) std::cerr << '[' << Operation << "]  Entered for file \"" << Path.text() << "\"." << std::endl;
  bool built = false;
  const aCompactedNGramTables *tables = nullptr;
  TraceFailure(trace, Operation, [&] {
    tables = Share<aCompactedNGramTables>(nGramHandle, built, DeleteShared<aCompactedNGramTables>,
                                          [&] { return ReadCompactedNGramFile(Path).release(); });
  });
  // The sizes of the deltas and of the trigram index are kept; the values, bigram and unigram
  // arrays are handed on as bare pointers, so code using them must know their extent otherwise.
  cngrmNumberOfDeltas = static_cast<uint32_t>(tables->deltas.size());
  cngrmDeltas = tables->deltas.data();
  cngrmValues = tables->values.data();
  cngrmBiArray = tables->biArray.data();
  cngrmUniArray = tables->uniArray.data();
  cngrmTrigramIndexSize = static_cast<uint32_t>(tables->trigramIndex.size());
  cngrmTrigramIndex = tables->trigramIndex.data();
  if (!trace) return;
  std::cerr << '[' << Operation << "]  The compacted n-gram tables\n   information was "
            << Source(built, "obtained by reading the file") << ":\n   cngrmNumberOfDeltas is " << cngrmNumberOfDeltas
            << "\n   cngrmDeltas is at address " << AddressImage(cngrmDeltas)
            << "\n   cngrmValues is at address " << AddressImage(cngrmValues)
            << "\n   cngrmBiArray is at address " << AddressImage(cngrmBiArray)
            << "\n   cngrmUniArray is at address " << AddressImage(cngrmUniArray)
            << "\n   cngrmTrigramIndexSize is " << cngrmTrigramIndexSize
            << "\n   cngrmTrigramIndex is at address " << AddressImage(cngrmTrigramIndex) << std::endl;
}

// The endings come from a text file, so bad lines are reported through LineWarnings while the
// table is built, and a refused file ends in an exception.
void engparts::initializeEndingsHashTable(const aString &Path) {
  constexpr const char *Operation = "engparts.initializeEndingsHashTable";
  const bool trace = tracing(TaggerFileTraceFlag);
  if (trace) std::cerr << '[' << Operation << "]  Entered for file \"" << Path.text() << "\"." << std::endl;
  bool built = false;
  const anEndingsTable *endings = nullptr;
  TraceFailure(trace, Operation, [&] {
    endings = Share<anEndingsTable>(endingsHandle, built, DeleteShared<anEndingsTable>,
                                    [&] { return LoadEndingsTable(Path, LineWarnings(messages)).release(); });
  });
  // Set outside the traced step, so a throw there keeps the previous pointer.
  endingsTable = endings;
  if (trace)
    std::cerr << '[' << Operation << "]  The endings hash table at address " << AddressImage(endingsTable)
              << " was " << Source(built, "read from the file") << '.' << std::endl;
}

// Needs no path, as MakeHashedTagsTable builds from code. Its trace follows TaggingTraceFlag, so
// turning on the file trace alone does not show it.
void engparts::initializeHashedTags() {
  constexpr const char *Operation = "engparts.initializeHashedTags";
  const bool trace = tracing(TaggingTraceFlag);
  if (trace) std::cerr << '[' << Operation << "]  Entered." << std::endl;
  bool built = false;
  TraceFailure(trace, Operation, [&] {
    // The member is assigned after Share returns, so a failed build leaves it unchanged. The
    // release function is the one for tables with values.
    hashedTagsHashTable = Share<Hashtable_with_values>(hashedTagsHandle, built, DeleteSharedHashtableWithValues,
                                                       [] { return MakeHashedTagsTable(); });
  });
  if (trace)
    std::cerr << '[' << Operation << "]  The hashed tag numbers hash table at address "
              << AddressImage(hashedTagsHashTable) << " was " << Source(built, "created") << '.' << std::endl;
}

// The four tables are made and shared as one object under one handle, so they come and go
// together. Their trace follows the same flag as the file loaders.
void engparts::initializeHyphenatedWordsHashTables() {
  constexpr const char *Operation = "engparts.initializeHyphenatedWordsHashTables";
  const bool trace = tracing(TaggerFileTraceFlag);
  if (trace) std::cerr << '[' << Operation << "]  Entered." << std::endl;
  bool built = false;
  const aHyphenatedWordsTables *tables = nullptr;
  TraceFailure(trace, Operation, [&] {
    tables = Share<aHyphenatedWordsTables>(hyphenatedWordsHandle, built, DeleteShared<aHyphenatedWordsTables>,
                                           [] { return MakeHyphenatedWordsTables().release(); });
  });
  // Four borrowed pointers into the bundle; freeing one of them separately would break the others'
  // owner.
  firstPieceOfHyphenatedAdjectivesHashTable = tables->firstPieceOfHyphenatedAdjectives;
  firstPieceOfHyphenatedNounsHashTable = tables->firstPieceOfHyphenatedNouns;
  lastPieceOfHyphenatedAdjectivesHashTable = tables->lastPieceOfHyphenatedAdjectives;
  lastPieceOfHyphenatedNounsHashTable = tables->lastPieceOfHyphenatedNouns;
  if (!trace) return;
  std::cerr << '[' << Operation << "]  The hyphenated-word hash tables were " << Source(built, "created")
            << ":\n   firstPieceOfHyphenatedAdjectivesHashTable is at address "
            << AddressImage(firstPieceOfHyphenatedAdjectivesHashTable)
            << "\n   firstPieceOfHyphenatedNounsHashTable is at address "
            << AddressImage(firstPieceOfHyphenatedNounsHashTable)
            << "\n   lastPieceOfHyphenatedAdjectivesHashTable is at address "
            << AddressImage(lastPieceOfHyphenatedAdjectivesHashTable)
            << "\n   lastPieceOfHyphenatedNounsHashTable is at address "
            << AddressImage(lastPieceOfHyphenatedNounsHashTable) << std::endl;
}

// Shares a plain Hashtable without values, hence the different release function from the hashed
// tags. It reads no file and is traced with TaggingTraceFlag.
void engparts::initializeUnlikelyProperNounsHashTable() {
  constexpr const char *Operation = "engparts.initializeUnlikelyProperNounsHashTable";
  const bool trace = tracing(TaggingTraceFlag);
  if (trace) std::cerr << '[' << Operation << "]  Entered." << std::endl;
  bool built = false;
  TraceFailure(trace, Operation, [&] {
    UnlikelyProperNounsTable = Share<Hashtable>(unlikelyProperNounsHandle, built, DeleteSharedHashtable,
                                                [] { return MakeUnlikelyProperNounsTable(); });
  });
  if (trace)
    std::cerr << '[' << Operation << "]  The unlikely proper nouns hash table at address "
              << AddressImage(UnlikelyProperNounsTable) << " was " << Source(built, "created") << '.' << std::endl;
}
