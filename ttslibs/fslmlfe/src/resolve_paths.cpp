// Where the data files and machines of each language are found.

#include <string>

#include "cppbase/exception.h"
#include "cppbase/paths.h"
#include "fslmlfe/fslml_module.h"

namespace {

using aNameList = std::vector<const char*>;

// Each entry is only the tail of a file name. Resolve puts a prefix letter, the language code and
// a period before it, so "i2m.fsm" becomes "ldeudes.i2m.fsm" for German. The order in a list is
// the order of the paths made from it.
const aNameList frenchNormalizers = {"inputnorm-fr0.fsm", "inputnorm-fr1.fsm", "inputnorm-fr2.fsm"};
const aNameList frenchLexical = {"signs.fsm", "i2m.fsm"};
const aNameList normalize = {"normalize.fsm"};
const aNameList i2m = {"i2m.fsm"};
const aNameList langmod = {"langmod.fsm"};
const aNameList m2p = {"m2p.fsm"};

const aNameList canadianLanguageModels = {"langmod1.fsm", "langmod2.fsm", "langmod3.fsm", "langmod4.fsm"};
const aNameList continentalLanguageModels = {"langmod1.fsm", "langmod2.fsm", "langmod3.fsm",
                                             "langmod4.fsm", "langmod5.fsm"};
const aNameList mandarinLanguageModels = {"langmod1.fsm", "langmod2.fsm", "langmod3.fsm"};

// French list A; list B lacks "del-fwcw.fsm" and "pron_special2.fsm".
const aNameList frenchListA = {
    "agreement.fsm",      "del-fwcw.fsm",      "pron_special1.fsm", "pron_special2.fsm",
    "upp2low.fsm",        "syllabify.fsm",     "pron_v-endings.fsm", "pron_final-vow.fsm",
    "pron_final-cons.fsm", "ilex2surf.fsm",    "archigr.fsm",       "pron_gg.fsm",
    "pron_ll.fsm",        "pron_jj.fsm",       "pron_tt.fsm",       "pron_xx.fsm",
    "pron_cc.fsm",        "pron_hh.fsm",       "pron_kkqq.fsm",     "pron_ww.fsm",
    "pron_rr.fsm",        "pron_pp.fsm",       "pron_ss.fsm",       "pron_aa.fsm",
    "pron_ii.fsm",        "pron_yy.fsm",       "pron_oo.fsm",       "pron_uu.fsm",
    "pron_ee.fsm",        "liai1-0.fsm",       "liai1-1.fsm",       "liai2.fsm",
    "liai3-0.fsm",        "liai3-1.fsm",       "liai4-0.fsm",       "liai4-1.fsm",
    "liai4-2.fsm",        "liai4-3.fsm",       "liai4-4.fsm",       "accent.fsm",
    "pron_convert1.fsm",  "lex2surf.fsm",      "pron_convert2.fsm", "syllabify-ph.fsm",
    "stress.fsm",         "conv_stress-mark.fsm", "lex2pron.fsm"};

// Filtering list A instead of writing out a second list keeps the shared names in one order: 47
// names go in, 45 come out, and a name added to A turns up in B too.
aNameList FrenchListB() {
  aNameList names;
  for (const char* name : frenchListA)
    if (std::string(name) != "del-fwcw.fsm" && std::string(name) != "pron_special2.fsm") names.push_back(name);
  return names;
}
// Filled at static initialization, and only after frenchListA because that is defined earlier in
// the same source; moved above it, the function would walk a vector not yet constructed. A static
// initializer elsewhere that calls ResolvePaths may run before these lists are filled.
const aNameList frenchListB = FrenchListB();

const aNameList germanLanguageModels = {"agreement1.fsm", "agreement2.fsm", "agreement3.fsm",
                                        "agreement4.fsm", "agreement5.fsm", "langmodfilt.fsm",
                                        "whrule.fsm"};
const aNameList germanPhonetic = {
    "accent.fsm",    "syllstress.fsm", "caps2low.fsm",  "pron_archi.fsm",  "pron_engl.fsm",
    "pron_fren.fsm", "pron_names.fsm", "glotstop.fsm",  "lex2pron.fsm",    "pron_pref.fsm",
    "pron_sub.fsm",  "pron_diph.fsm",  "pron_a.fsm",    "pron_ae.fsm",     "pron_o.fsm",
    "pron_oe.fsm",   "pron_u.fsm",     "pron_ue.fsm",   "pron_e.fsm",      "pron_i.fsm",
    "pron_y.fsm",    "pron_cons.fsm",  "pron_ptk.fsm",  "pron_bdg.fsm",    "pron_fric.fsm",
    "pron_s.fsm",    "pron_c.fsm",     "delstress.fsm", "pron_remap.fsm",  "delgeminates.fsm",
    "pron2surf.fsm", "syllabify.fsm"};

const aNameList italianNormalizers = {"inputnorm.fsm", "ed.fsm"};
const aNameList italianLexical = {"textprepro.fsm", "s2l.fsm"};
const aNameList italianLanguageModels = {"numdisamb.fsm", "homrule1.fsm", "homrule2.fsm", "homrule3.fsm",
                                         "homrule4.fsm",  "homrule5.fsm", "accent.fsm",   "abbrdisamb.fsm",
                                         "swb.fsm"};
const aNameList italianPhonetic = {"l2p.fsm"};

// The defaults of one language. Lists are held by address, so rows can share one, and nullptr
// means that there is no default list, as for the input normalizers of Mandarin.
struct aLanguageData {
  aLanguage language;
  // Goes into every default file name of the language, with or without the version.
  const char* code;
  // Carries its own leading period and is used for the single files only, not for the lists. An
  // empty string also means that there is no default abbreviations file.
  const char* version;
  const aNameList* inputNormalizers;
  const aNameList* lexicalModels;
  const aNameList* languageModels;
  const aNameList* phoneticModels;
};

// In aLanguage order: the supported languages and their defaults.
const aLanguageData languages[] = {
    {CanadianFrench, "fracaq", ".v001", &frenchNormalizers, &frenchLexical, &canadianLanguageModels,
     &frenchListA},
    {CastilianSpanish, "esless", ".v002", &normalize, &i2m, &langmod, &m2p},
    {ContinentalFrench, "frafrs", ".v002", &frenchNormalizers, &frenchLexical, &continentalLanguageModels,
     &frenchListB},
    {German, "deudes", ".v001", &normalize, &i2m, &germanLanguageModels, &germanPhonetic},
    {Italian, "itaits", ".v001", &italianNormalizers, &italianLexical, &italianLanguageModels,
     &italianPhonetic},
    {Mandarin, "chixxm", "", nullptr, &i2m, &mandarinLanguageModels, &m2p},
    {MexicanSpanish, "eslmxm", ".v002", &normalize, &i2m, &langmod, &m2p},
};

// Raises a fatal message as an exception of the given kind; the inserts fill %(1) and %(2) in the
// text. Since it does not return, code after a failed check may rely on what was checked.
[[noreturn]] void Fail(anExceptionKind kind, uint16_t number, const char* text,
                       std::string insert1 = std::string(), std::string insert2 = std::string()) {
  anException(kind, aMessage(number, fatalErrorSeverity, text, TTS_HERE, std::move(insert1), std::move(insert2)))
      .raise();
}

// The result is built in a local, so a caller may assign it to the very string it passed as name,
// as ResolveFile does.
aString InDirectory(const aString& directory, const aString& name) {
  aString path;
  ConstructPathName(directory, name, path);
  return path;
}

// An empty name takes the default, a bare name lies in the data directory,
// any other name is a path of its own.
void ResolveFile(aString& file, const aString& directory, const std::string& defaultName) {
  // Empty with an empty default stays empty: the caller then has no such file, and that is no
  // error here.
  if (file.isEmpty()) {
    if (!defaultName.empty()) file = InDirectory(directory, aString(defaultName.c_str()));
  } else if (IsSimpleFileName(file)) {
    file = InDirectory(directory, file);
  }
}

// Resolve raises when it has neither paths nor defaults. Here that case is allowed and leaves the
// list empty, which Mandarin needs for its input normalizers. List files take the prefix 'l',
// where ResolvePaths gives the single files an 'x'.
void ResolveList(aPathList& list, const aString& directory, const char* code, const aNameList* defaults) {
  if (list.count() > 0 || (defaults != nullptr && !defaults->empty()))
    Resolve(list, directory, 'l', code, defaults);
}

}  // namespace

// Works in place. Paths already in PathList win outright: the defaults are then not looked at, so
// the two are never mixed, and Prefix and LanguageCode play no part.
void Resolve(aPathList& PathList, const aString& DataDirectory, char Prefix, const char* LanguageCode,
             const std::vector<const char*>* DefaultList) {
  if (PathList.count() > 0) {
    // Given entries keep their place and number. A bare name only gains the directory, without
    // prefix or language code; an entry with a path of its own stays as written.
    for (uint32_t i = 0; i < PathList.count(); ++i)
      if (IsSimpleFileName(PathList[i])) PathList.assign(i, InDirectory(DataDirectory, PathList[i]));
    return;
  }
  // Raised before anything is added, so the list is still empty when the exception leaves.
  if (DefaultList == nullptr || DefaultList->empty())
    Fail(operationError, 49501,
         "[Resolve] PathList is the empty list and either DefaultList is NULL or points to an empty "
         "list:  a path list can be resolved only when there is at least one path to resolve.");
  for (const char* name : *DefaultList) {
    // Prefix 'l', code "deudes" and name "normalize.fsm" give "ldeudes.normalize.fsm". The prefix
    // must become a string first: a char added to a C string would move the pointer instead of
    // joining text.
    const std::string file = std::string(1, Prefix) + LanguageCode + "." + name;
    PathList.addPath(InDirectory(DataDirectory, aString(file.c_str())));
  }
}

// Each file argument is both the caller's wish and the result. Language and directory are checked
// before the first one is touched, so a refusal of either leaves them all as they were.
void ResolvePaths(aLanguage Language, const aString& DataDirectory, aString& AbbreviationsFile,
                  aPathList& InputNormalizers, aString& LabelDefinitionFile, aPathList& LanguageModels,
                  aPathList& LexicalModels, aString& PartsDefinitionFile, aString& PhonemeDefinitionFile,
                  aPathList& PhoneticModels) {
  const aLanguageData* data = nullptr;
  std::string supported;
  // The loop runs on after a match because the same pass collects the supported names for the
  // refusal below, with a comma before each name but the first.
  for (const aLanguageData& entry : languages) {
    if (entry.language == Language) data = &entry;
    supported += (supported.empty() ? "" : ", ") + LanguageName(entry.language);
  }
  // Without this check an unlisted language would reach data->code through a null pointer.
  if (data == nullptr)
    Fail(valueError, 49502,
         "[ResolvePaths] Language is %(1), but this is not one of the supported languages (%(2)).",
         LanguageName(Language), supported);
  // Required even when the caller names every file with a full path.
  if (DataDirectory.isEmpty())
    Fail(emptyStringError, 49503, "[ResolvePaths] DataDirectory is the empty string.");

  // German gives "xdeudes.v001", and so "xdeudes.v001.lab"; Mandarin, with its empty version,
  // gives "xchixxm" and "xchixxm.lab".
  const std::string stem = std::string("x") + data->code + data->version;
  const bool versioned = data->version[0] != '\0';
  // For a language without a version the default is empty, so an abbreviations file is used only
  // if the caller names one. The other single files keep their defaults.
  ResolveFile(AbbreviationsFile, DataDirectory, versioned ? stem + ".abbrev" : std::string());
  ResolveList(InputNormalizers, DataDirectory, data->code, data->inputNormalizers);
  ResolveFile(LabelDefinitionFile, DataDirectory, stem + ".lab");
  ResolveList(LanguageModels, DataDirectory, data->code, data->languageModels);
  ResolveList(LexicalModels, DataDirectory, data->code, data->lexicalModels);
  ResolveFile(PartsDefinitionFile, DataDirectory, stem + ".parts");
  ResolveFile(PhonemeDefinitionFile, DataDirectory, stem + ".phondef");
  ResolveList(PhoneticModels, DataDirectory, data->code, data->phoneticModels);
}
