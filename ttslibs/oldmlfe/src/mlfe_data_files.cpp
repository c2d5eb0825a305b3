// Built-in data-file names of the older multilingual front end and the
// placing of given names in the data directory.

#include "oldmlfe/mlfe_data_files.h"

#include <string>
#include <vector>

#include "cppbase/exception.h"
#include "cppbase/paths.h"

namespace {

// Neither "." nor ".." nor a name with a separator: it lies in the data directory.
bool IsSimple(const aString& path) {
  // "a.rfs" is simple, while "./a.rfs" and "/x/a.rfs" are not. An empty text passes this test as
  // well, which is why ResolvePathName asks for emptiness first.
  const std::string_view text(path.text());
  return text != "." && text != ".." && text.find_first_of("/\\") == std::string_view::npos;
}

aString InDirectory(const aString& directory, const aString& name) {
  aString path;
  ConstructPathName(directory, name, path);
  return path;
}

// The lists of this table have no count: readers go on until the null pointer, so it must stay
// last when names are added.
const char* const canadianInputNormalization[] = {"lfracaq.inputnorm-fr0.rfs", "lfracaq.inputnorm-fr1.rfs",
                                                  "lfracaq.inputnorm-fr2.rfs", nullptr};
const char* const canadianLexical[] = {"lfracaq.signs.rfs", "lfracaq.i2m.rfs", nullptr};
const char* const canadianLanguage[] = {"lfracaq.langmod1.rfs", "lfracaq.langmod2.rfs", "lfracaq.langmod3.rfs",
                                        "lfracaq.langmod4.rfs", nullptr};
const char* const castilianInputNormalization[] = {"lesless.normalize.rfs", nullptr};
const char* const castilianLexical[] = {"lesless.i2m.rfs", nullptr};
const char* const castilianLanguage[] = {"lesless.langmod.rfs", nullptr};
const char* const castilianPhonetic[] = {"lesless.m2p.rfs", nullptr};
const char* const continentalInputNormalization[] = {"lfrafrs.inputnorm-fr0.rfs", "lfrafrs.inputnorm-fr1.rfs",
                                                     "lfrafrs.inputnorm-fr2.rfs", nullptr};
const char* const continentalLexical[] = {"lfrafrs.signs.rfs", "lfrafrs.i2m.rfs", nullptr};
const char* const continentalLanguage[] = {"lfrafrs.langmod1.rfs", "lfrafrs.langmod2.rfs", "lfrafrs.langmod3.rfs",
                                           "lfrafrs.langmod4.rfs", nullptr};
// The French phonetic models: one stem list, each name the prefix, stem and
// ".rfs"; the Canadian list has one more stem in second place.
const char* const frenchPhoneticStems[] = {
    "agreement", "pron_special1", "pron_special2", "upp2low", "syllabify", "pron_v-endings", "pron_final-vow",
    "pron_final-cons", "ilex2surf", "archigr", "pron_gg", "pron_ll", "pron_jj", "pron_tt", "pron_xx", "pron_cc",
    "pron_hh", "pron_kkqq", "pron_ww", "pron_rr", "pron_pp", "pron_ss", "pron_aa", "pron_ii", "pron_yy", "pron_oo",
    "pron_uu", "pron_ee", "liai1-0", "liai1-1", "liai2", "liai3-0", "liai3-1", "liai4-0", "liai4-1", "liai4-2",
    "liai4-3", "liai4-4", "accent", "pron_convert1", "lex2surf", "pron_convert2", "syllabify-ph", "stress",
    "conv_stress-mark", "lex2pron"};

// Built once per process and kept to its end, like the other tables.
struct aNameList {
  // Builds the full names in the order of the stems and then a null-terminated pointer array over
  // them, the same form as the plain tables. A copy of the object would carry pointers into the
  // first one's strings, so it is used only in place.
  aNameList(const char* prefix, const char* extraSecondStem) {
    for (const char* stem : frenchPhoneticStems) {
      names.push_back(std::string(prefix) + stem + ".rfs");
      // The size is 1 only just after the first stem, so the extra name is added once. The
      // Canadian list thus begins "lfracaq.agreement.rfs", "lfracaq.del-fwcw.rfs",
      // "lfracaq.pron_special1.rfs".
      if (extraSecondStem != nullptr && names.size() == 1) names.push_back(std::string(prefix) + extraSecondStem + ".rfs");
    }
    // Pointers are taken only when the names are complete: a growing vector moves its strings, and
    // pointers taken earlier could then be left dangling.
    for (const std::string& name : names) pointers.push_back(name.c_str());
    pointers.push_back(nullptr);
  }
  std::vector<std::string> names;
  std::vector<const char*> pointers;
};

const char* const* CanadianPhonetic() {
  // The local static is built at the first call and the same array is returned afterwards, so
  // callers may keep the pointer without owning it.
  static const aNameList list("lfracaq.", "del-fwcw");
  return list.pointers.data();
}
const char* const* ContinentalPhonetic() {
  static const aNameList list("lfrafrs.", nullptr);
  return list.pointers.data();
}
const char* const germanInputNormalization[] = {"ldeudes.normalize.rfs", nullptr};
const char* const germanLexical[] = {"ldeudes.i2m.rfs", nullptr};
const char* const germanLanguage[] = {"ldeudes.agreement1.rfs", "ldeudes.agreement2.rfs", "ldeudes.agreement3.rfs",
                                      "ldeudes.agreement4.rfs", "ldeudes.agreement5.rfs", "ldeudes.langmodfilt.rfs",
                                      "ldeudes.whrule.rfs", nullptr};
const char* const germanPhonetic[] = {
    "ldeudes.accent.rfs",    "ldeudes.syllstress.rfs", "ldeudes.caps2low.rfs",   "ldeudes.pron_archi.rfs",
    "ldeudes.pron_engl.rfs", "ldeudes.pron_fren.rfs",  "ldeudes.pron_names.rfs", "ldeudes.glotstop.rfs",
    "ldeudes.lex2pron.rfs",  "ldeudes.pron_pref.rfs",  "ldeudes.pron_sub.rfs",   "ldeudes.pron_diph.rfs",
    "ldeudes.pron_a.rfs",    "ldeudes.pron_ae.rfs",    "ldeudes.pron_o.rfs",     "ldeudes.pron_oe.rfs",
    "ldeudes.pron_u.rfs",    "ldeudes.pron_ue.rfs",    "ldeudes.pron_e.rfs",     "ldeudes.pron_i.rfs",
    "ldeudes.pron_y.rfs",    "ldeudes.pron_cons.rfs",  "ldeudes.pron_ptk.rfs",   "ldeudes.pron_bdg.rfs",
    "ldeudes.pron_fric.rfs", "ldeudes.pron_s.rfs",     "ldeudes.pron_c.rfs",     "ldeudes.delstress.rfs",
    "ldeudes.pron_remap.rfs", "ldeudes.delgeminates.rfs", "ldeudes.pron2surf.rfs", "ldeudes.syllabify.rfs",
    nullptr};
const char* const italianInputNormalization[] = {"litaits.normalize.rfs", "litaits.ed.rfs", nullptr};
const char* const italianLexical[] = {"litaits.textprepro.rfs", "litaits.s2l.rfs", nullptr};
const char* const italianLanguage[] = {"litaits.numdisamb.rfs", "litaits.homrule1.rfs", "litaits.homrule2.rfs",
                                       "litaits.homrule3.rfs",  "litaits.homrule4.rfs", "litaits.homrule5.rfs",
                                       "litaits.accent.rfs",    "litaits.abbrdisamb.rfs", "litaits.swb.rfs",
                                       nullptr};
const char* const italianPhonetic[] = {"litaits.l2p.rfs", nullptr};
const char* const mandarinLexical[] = {"lchixxm.i2m.fsi", nullptr};
const char* const mandarinLanguage[] = {"lchixxm.langmod1.fsi", "lchixxm.langmod2.fsi", "lchixxm.langmod3.fsi",
                                        nullptr};
const char* const mandarinPhonetic[] = {"lchixxm.m2p.fsi", nullptr};
const char* const mexicanInputNormalization[] = {"leslmxm.normalize.rfs", nullptr};
const char* const mexicanLexical[] = {"leslmxm.i2m.rfs", nullptr};
const char* const mexicanLanguage[] = {"leslmxm.langmod.rfs", nullptr};
const char* const mexicanPhonetic[] = {"leslmxm.m2p.rfs", nullptr};

// One row per language that has data; the table is indexed by aLanguage.
struct aLanguageData {
  // Goes between "x" and an ending to form the single-file names; the list tables spell out their
  // names in full instead.
  const char* code;
  // Tells whether the language has a built-in ".abbrev" file; without one, ResolveDataFiles may
  // leave the abbreviations name empty.
  bool abbreviations;
  // Selects the ".big5.lab" label file in place of ".lab", and is also the condition for a
  // built-in punctuation file.
  bool big5;
  // Null for a language without such files, so it needs a test before its first entry is read.
  const char* const* inputNormalization;
  const char* const* lexical;
  const char* const* language;
  const char* const* phonetic;
};

// The first call builds the rows for all the languages, since the statics stand ahead of the
// switch. UnspecifiedLanguage, like other values without a case, gives null, which callers must
// test before using the row.
const aLanguageData* DataOf(aLanguage language) {
  static const aLanguageData canadian{"fracaq", true, false, canadianInputNormalization, canadianLexical,
                                      canadianLanguage, CanadianPhonetic()};
  static const aLanguageData castilian{"esless", true, false, castilianInputNormalization, castilianLexical,
                                       castilianLanguage, castilianPhonetic};
  static const aLanguageData continental{"frafrs", true, false, continentalInputNormalization,
                                         continentalLexical, continentalLanguage, ContinentalPhonetic()};
  static const aLanguageData german{"deudes", true, false, germanInputNormalization, germanLexical,
                                    germanLanguage, germanPhonetic};
  static const aLanguageData italian{"itaits", true, false, italianInputNormalization, italianLexical,
                                     italianLanguage, italianPhonetic};
  // The one row without abbreviations and input normalization, and the one with big5 set; both
  // facts decide which files ResolveDataFiles treats as optional.
  static const aLanguageData mandarin{"chixxm", false, true, nullptr, mandarinLexical, mandarinLanguage,
                                      mandarinPhonetic};
  static const aLanguageData mexican{"eslmxm", true, false, mexicanInputNormalization, mexicanLexical,
                                     mexicanLanguage, mexicanPhonetic};
  switch (language) {
    case CanadianFrench: return &canadian;
    case CastilianSpanish: return &castilian;
    case ContinentalFrench: return &continental;
    case German: return &german;
    case Italian: return &italian;
    case Mandarin: return &mandarin;
    case MexicanSpanish: return &mexican;
    default: return nullptr;
  }
}

// "x", the code and the ending; empty for a language without that file.
aString BuiltInFile(const aLanguageData* data, const char* ending, bool present) {
  // The null test also guards the read of the code below. With German and ".lab" the result is
  // "xdeudes.lab".
  if (data == nullptr || !present) return aString();
  return aString(std::string("x") + data->code + ending);
}

}  // namespace

const char* const* BuiltInInputNormalizationFiles(aLanguage l) {
  // A null result can mean either a language without a row or a row without this list; callers see
  // no difference.
  return DataOf(l) ? DataOf(l)->inputNormalization : nullptr;
}
const char* const* BuiltInLexicalModels(aLanguage l) { return DataOf(l) ? DataOf(l)->lexical : nullptr; }
const char* const* BuiltInLanguageModels(aLanguage l) { return DataOf(l) ? DataOf(l)->language : nullptr; }
const char* const* BuiltInPhoneticModels(aLanguage l) { return DataOf(l) ? DataOf(l)->phonetic : nullptr; }

// An empty path takes the default name, a simple one is placed in the data directory, and one with
// a separator, or "." or "..", stays as given. The default is not examined, so the caller has to
// make sure there is one.
void ResolvePathName(aString& path, const aString& dataDirectory, const aString& defaultName) {
  if (path.isEmpty()) {
    ConstructPathName(dataDirectory, defaultName, path);
  } else if (IsSimple(path)) {
    // The path is both the name read and the result written, so ConstructPathName must allow the
    // two to be the same object. InDirectory uses a separate result.
    ConstructPathName(dataDirectory, path, path);
  }
}

// The defaults are used only when the list is entirely empty. A single given name replaces the
// whole default list and is not merged with it.
void ResolvePathNameList(aPathList& PathNameList, const aString& dataDirectory,
                         const char* const* DefaultPathNameList) {
  if (PathNameList.count() == 0) {
    // Both forms of "no defaults" are caught, and the null pointer is tested first because the
    // second test reads through it.
    if (DefaultPathNameList == nullptr || DefaultPathNameList[0] == nullptr)
      anException(operationError,
                  aMessage(43401, fatalErrorSeverity,
                           "PathNameList is the empty list and DefaultPathNameList is NULL or points to an empty "
                           "list:  a path name list can be resolved only when there is at least one path name to "
                           "resolve.",
                           TTS_HERE))
          .raise();
    // Built-in names are placed in the directory without asking IsSimple, and are added in table
    // order.
    for (const char* const* name = DefaultPathNameList; *name != nullptr; ++name)
      PathNameList.addPath(InDirectory(dataDirectory, aString(*name)));
    return;
  }
  // Entries are replaced in place, so count and order stay the same. Given "a.rfs" and "/m/b.rfs",
  // only the first is changed.
  for (uint32_t index = 0; index < PathNameList.count(); ++index)
    if (IsSimple(PathNameList[index]))
      PathNameList.assign(index, InDirectory(dataDirectory, PathNameList[index]));
}

// The path arguments carry the given names in and the resolved ones out. They are handled one
// after another, so when an error is raised, those before the failing option have already been
// changed.
void ResolveDataFiles(const aString& dataDirectory, aLanguage language, aString& abbreviationsFile,
                      aPathList& inputNormalizationFiles, aString& labelFile, aPathList& languageModels,
                      aPathList& lexicalModels, aString& partsFile, aString& phonemeDefinitionFile,
                      aPathList& phoneticModels, aString& punctuationFile) {
  const aLanguageData* data = DataOf(language);
  // A missing row is accepted for UnspecifiedLanguage alone. In that case there are no built-in
  // names, and the required files have to be given by the caller.
  if (data == nullptr && language != UnspecifiedLanguage)
    anException(valueError,
                aMessage(43402, fatalErrorSeverity,
                         "Language is %(1), but must be CanadianFrench, CastilianSpanish, ContinentalFrench, "
                         "German, Italian, Mandarin, or MexicanSpanish.",
                         TTS_HERE, LanguageName(language)))
        .raise();
  // Holds the option being worked on, for the messages in the handler, and is declared outside the
  // try block so that the handler can see it. It has to be set before each resolving step, or an
  // error would name the option before.
  const char* keyword = "";
  try {
    const aString abbreviations = BuiltInFile(data, ".abbrev", data != nullptr && data->abbreviations);
    keyword = "-abbreviationsfile";
    // Abbreviations are optional: with neither a given nor a built-in name, as for Mandarin by
    // default, the step is skipped and the path stays empty.
    if (!abbreviationsFile.isEmpty() || !abbreviations.isEmpty())
      ResolvePathName(abbreviationsFile, dataDirectory, abbreviations);
    keyword = "-inputnormalizationfiles";
    const char* const* normalization = BuiltInInputNormalizationFiles(language);
    // This list may stay empty too. The test is needed because ResolvePathNameList raises an error
    // when there are neither given names nor defaults.
    if (inputNormalizationFiles.count() > 0 || (normalization != nullptr && normalization[0] != nullptr))
      ResolvePathNameList(inputNormalizationFiles, dataDirectory, normalization);
    keyword = "-labelfile";
    // Required, so there is no test around it. By default Mandarin gets "xchixxm.big5.lab" and
    // Italian "xitaits.lab".
    ResolvePathName(labelFile, dataDirectory,
                    BuiltInFile(data, data != nullptr && data->big5 ? ".big5.lab" : ".lab", true));
    keyword = "-languagemodels";
    // Also required: with no given names and no language, the default list is null and
    // ResolvePathNameList raises its error 43401. The lexical and phonetic lists behave alike.
    ResolvePathNameList(languageModels, dataDirectory, BuiltInLanguageModels(language));
    keyword = "-lexicalmodels";
    ResolvePathNameList(lexicalModels, dataDirectory, BuiltInLexicalModels(language));
    keyword = "-partsfile";
    ResolvePathName(partsFile, dataDirectory, BuiltInFile(data, ".parts", true));
    keyword = "-phonemedefinitionfile";
    ResolvePathName(phonemeDefinitionFile, dataDirectory, BuiltInFile(data, ".phondef", true));
    keyword = "-phoneticmodels";
    ResolvePathNameList(phoneticModels, dataDirectory, BuiltInPhoneticModels(language));
    keyword = "-punctuationfile";
    // Only a big5 language has a built-in name here, "xchixxm.big5.punct" for Mandarin. For the
    // others a given file is resolved, and otherwise the path stays empty.
    const aString punctuation = BuiltInFile(data, ".big5.punct", data != nullptr && data->big5);
    if (!punctuationFile.isEmpty() || !punctuation.isEmpty())
      ResolvePathName(punctuationFile, dataDirectory, punctuation);
  } catch (const anException& failure) {
    // Only an empty-string error with no data directory is reworded as a missing option. Other
    // failures pass on unchanged, as the bare throw sends out the same exception object.
    if (failure.kind() != emptyStringError || !dataDirectory.isEmpty()) throw;
    // The wording depends on the language: without one, the simple name came from the option
    // itself, while with one it may be a built-in name, so the second message also lists the
    // options that need full paths.
    if (language == UnspecifiedLanguage)
      anException(emptyStringError,
                  aMessage(43404, fatalErrorSeverity,
                           "Com%(a)mand Line Error:  The -datadirectory option was not specified in the parameters "
                           "passed to the multi-lingual Front End, but is required to resolve a simple file name "
                           "specified as the value of a path name in the \"%(1)\" option.  Processing terminated.",
                           TTS_HERE, keyword))
          .raise();
    anException(emptyStringError,
                aMessage(43405, fatalErrorSeverity,
                         "Com%(a)mand Line Error:  The -datadirectory option was not specified in the parameters "
                         "passed to the Front End, but is required to resolve a simple file name for the \"%(1)\" "
                         "option.  When a language option is specified in the command line, the -datadirectory "
                         "option is also required, unless full path names are specified for each multi-lingual "
                         "front end data file in the -labelfile, -languagemodels, -lexicalmodels, -partsfile, "
                         "-phonemedefinitionfile, and -phoneticmodels options.  This error was detected while "
                         "processing the \"%(1)\" option.  Processing terminated.",
                         TTS_HERE, keyword))
        .raise();
  }
}
