// The intonation model: build order, the parameter file, the scale file and
// the contour point files.

#include "qinton/intonation_model.h"
#include "cppbase/data_file_stream.h"

#include <cmath>
#include <cstring>
#include <iostream>
#include <locale>
#include <sstream>
#include <string>

#include "model_files.h"

namespace {

// loadParameterFile uses the position of a name as its index in the parameter array, so the order
// must follow anIntonationParameter exactly.
constexpr const char *parameterNames[intonationParameterCount] = {
    "Slope", "Intercept", "Steepness", "MnPosEffect", "MnCntEffect", "Random", "MedialSteepness", "QFinal2MidRatio",
    "QInit2MidRatio", "DInit2MidRatio", "QDInitRatio", "Overall", "Qinit_f0", "Dinit_f0", "mid_f0", "Qmid_f0",
    "Dmid_f0", "Qfinal_f0", "Dfinal_f0", "CONTIN_HsFactor", "CONTIN_riseFactor", "ADVERBFACTOR", "NUMBERFACTOR",
    "NounPhraseFactor", "DownStepFactor", "QDownStepFactor", "DDownStepFactor", "PROPERNAMEFACTOR",
    "DECLARATIVEFactor", "QUESTIONFactor", "NUCcompression", "QNUCcompression", "DNUCcompression",
    "PRENUCcompression", "QPRENUCcompression", "DPRENUCcompression", "NUC_D1", "NUC_D2", "NUC_D3", "PRENUC_D1",
    "PRENUC_D2", "PRENUC_D3"};

// Per type: dependency file, generation file, contour point file.
struct aTypeFiles {
  const char *dependency, *generation, *contour;
};
// Indexed by accent group type. Entries 0 and 2 name the same three files, as do 1 and 3; the last
// entry differs from entry 0 only in its generation file.
constexpr aTypeFiles typeFiles[accentGroupTypeCount] = {
    {"gen1.dep", "gen1.dep.pars", "ECH.MIDMID.N_V1.S0"}, {"genQ", "genQ.pars", "ECH.N_V1.S0"},
    {"gen1.dep", "gen1.dep.pars", "ECH.MIDMID.N_V1.S0"}, {"genQ", "genQ.pars", "ECH.N_V1.S0"},
    {"gen1.dep", "medgen1.dep.pars", "ECH.MIDMID.N_V1.S0"}};
// The first failing file in this order is the one reported.
constexpr uint32_t readingOrder[accentGroupTypeCount] = {3, 1, 0, 2, 4};
constexpr uint32_t contourRecordSize = 12;
// Counted from zero, so the ninth of the twelve numbers is kept.
constexpr uint32_t contourValueIndex = 8;

// Only prints; loading goes on with the next line.
void ReportBadValue(uint32_t LineNumber, const aString &FileName) {
  std::cerr << "Bad value on line " << LineNumber << " of '" << FileName.text() << "', skipping." << std::endl;
}

} // namespace

const char *IntonationParameterName(anIntonationParameter Name) {
  return parameterNames[static_cast<uint32_t>(Name)];
}

// Takes the line from the caller, so the message points to the place that found the failure and
// not to this helper.
void RaiseModelFileFailure(anExceptionKind Kind, uint16_t Number, const char *Text, const aString &FileName,
                           uint32_t Line) {
  anException(Kind, aMessage(Number, fatalErrorSeverity, Text, "intondbk", Line, FileName.text())).raise();
}

void OpenModelFile(aDataFileStream &File, const aString &FileName, uint16_t Number, uint32_t Line) {
  // A pipe, a folder or a device is refused (15106) without waiting on it.
  File.open(FileName);
  if (!File.is_open()) RaiseModelFileFailure(IOError, Number, "The file \"%(1)\" could not be opened.", FileName, Line);
  // The classic locale keeps the point as decimal separator, whatever locale the process has set.
  File.imbue(std::locale::classic());
}

// Adds a slash only where one is needed: "data" and "data/" both lead to "data/Scalefile". An
// empty directory leaves the bare file name.
aString ModelFilePath(const aString &Directory, const char *FileName) {
  std::string path = Directory.text();
  if (!path.empty() && path.back() != '/') path += '/';
  path += FileName;
  return aString(path.c_str());
}

// Must list what the constructor opens, because the data block builds the key of the shared model
// from these files. A file added to the constructor alone could change without the key changing.
// Names shared by several types appear more than once.
std::vector<aString> anIntonationModel::FilesRead(const anIntonationFileNames &Files) {
  std::vector<aString> files{Files.parameterFile};
  for (const aTypeFiles &type : typeFiles)
    for (const char *name : {type.contour, type.dependency, type.generation}) files.push_back(ModelFilePath(Files.directory, name));
  files.push_back(ModelFilePath(Files.directory, "medgen1.dep.pars.orig"));
  files.push_back(ModelFilePath(Files.directory, "Scalefile"));
  return files;
}

// The order of the steps matters. Contour points and dependencies fix the rows and columns of the
// generation files, so they are read before them. Blending needs the steepness from the parameter
// file and both prenuclear tables.
anIntonationModel::anIntonationModel(const anIntonationFileNames &Files) {
  loadParameterFile(Files.parameterFile);
  classCountsField.fill(4);
  // Types share files: each file is read once, at its first type, and a
  // later type sharing it takes that type's table.
  auto readOnce = [](auto &Tables, auto Same, auto Read) {
    // For the contour files the order 3, 1, 0, 2, 4 means that type 3 is read and 1 copies it,
    // then 0 is read and 2 and 4 copy it: two reads for five types.
    for (std::size_t at = 0; at < accentGroupTypeCount; ++at) {
      const uint32_t type = readingOrder[at];
      std::size_t first = 0;
      while (first < at && !Same(readingOrder[first], type)) ++first;
      Tables[type] = first < at ? Tables[readingOrder[first]] : Read(type);
    }
  };
  auto sameFile = [](const char *const aTypeFiles::*Member) {
    // Compares the text of the names, since equal string literals need not share an address.
    return [Member](uint32_t a, uint32_t b) { return std::strcmp(typeFiles[a].*Member, typeFiles[b].*Member) == 0; };
  };
  const auto sameContour = sameFile(&aTypeFiles::contour);
  const auto sameDependency = sameFile(&aTypeFiles::dependency);
  const auto sameGeneration = sameFile(&aTypeFiles::generation);
  readOnce(contourPointsField, sameContour, [&](uint32_t type) {
    return ReadContourPointFile(ModelFilePath(Files.directory, typeFiles[type].contour));
  });
  readOnce(dependenciesField, sameDependency, [&](uint32_t type) {
    return ReadDependencyFile(ModelFilePath(Files.directory, typeFiles[type].dependency));
  });
  // The rows come from all three files and the class counts.
  readOnce(
      generationField,
      [&](uint32_t a, uint32_t b) {
        // The same generation file parses differently under other dependencies, row counts or
        // class counts, so a table is reused only if all of them agree.
        return sameGeneration(a, b) && sameDependency(a, b) && sameContour(a, b) &&
               classCountsField[a] == classCountsField[b];
      },
      [&](uint32_t type) {
        return ReadGenerationFile(ModelFilePath(Files.directory, typeFiles[type].generation), dependenciesField[type],
                                  classCountsField[type], static_cast<uint32_t>(contourPointsField[type].size()));
      });
  // Read with the dependencies, class count and rows of the prenuclear type, which gives its
  // matrices the sizes that blendPrenuclearTable expects.
  prenuclearBaseField = ReadGenerationFile(ModelFilePath(Files.directory, "medgen1.dep.pars.orig"),
                                           dependenciesField[prenuclearGroup], classCountsField[prenuclearGroup],
                                           static_cast<uint32_t>(contourPointsField[prenuclearGroup].size()));
  blendPrenuclearTable();
  loadScaleFile(ModelFilePath(Files.directory, "Scalefile"));
}

// Reads one name and value per line, then checks the required ratios, then fills in defaults. Bad
// lines are reported and skipped; a file that cannot be opened or lacks a required ratio is fatal.
void anIntonationModel::loadParameterFile(const aString &FileName) {
  aDataFileStream file;
  OpenModelFile(file, FileName, 40205, __LINE__);
  std::string line;
  // Comment lines are counted as well, so reported numbers match the file. If a name occurs twice,
  // the later value holds.
  for (uint32_t lineNumber = 1; std::getline(file, line); ++lineNumber) {
    // Removes the carriage return that getline leaves on lines ending in CR LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '#') continue;
    try {
      std::istringstream fields(line);
      fields.imbue(std::locale::classic());
      std::string name;
      fields >> name;
      uint32_t index = 0;
      while (index < intonationParameterCount && name != parameterNames[index]) ++index;
      // This exception does not leave the function: the handler below turns it into a report, and
      // reading continues.
      if (index == intonationParameterCount)
        anException(formatError,
                    aMessage(40202, fatalErrorSeverity, "Parameter \"%(1)\" unknown.", TTS_HERE, name))
            .raise();
      double value = 0.0;
      // A number that cannot be read leaves the parameter as it was.
      if (fields >> value && std::isfinite(value)) parametersField[index] = value;
      else ReportBadValue(lineNumber, FileName);
    } catch (const anException &failure) {
      anExceptionKind kind = failure.kind();
      if (kind == formatError || kind == overflowError || kind == underflowError) ReportBadValue(lineNumber, FileName);
      else std::cerr << "Unexpected exception in anIntonationDataBlock::loadParameterFile" << std::endl;
    }
  }
  struct aRequiredRatio {
    anIntonationParameter name;
    uint16_t number;
    const char *text;
  };
  static constexpr aRequiredRatio required[] = {
      {anIntonationParameter::QFinal2MidRatio, 40206,
       "The file \"%(1)\" must contain non-zero value forQFinal2MidRatio"},
      {anIntonationParameter::QInit2MidRatio, 40207, "The file \"%(1)\" must contain non-zero value forQInit2MidRatio"},
      {anIntonationParameter::DInit2MidRatio, 40208, "The file \"%(1)\" must contain non-zero value forDInit2MidRatio"},
      {anIntonationParameter::QDInitRatio, 40209, "The file \"%(1)\" must contain non-zero value forQDInitRatio"}};
  // Checked after the last line, so the ratios may stand anywhere in the file. The first one that
  // is zero, in the order of this list, is reported.
  for (const aRequiredRatio &ratio : required)
    if (parameter(ratio.name) == 0.0) RaiseModelFileFailure(dataError, ratio.number, ratio.text, FileName, __LINE__);

  auto defaultTo = [this](anIntonationParameter target, anIntonationParameter source) {
    double &value = parametersField[static_cast<uint32_t>(target)];
    // Zero stands for "not given", so a zero written in the file is replaced too. With
    // NUCcompression at 0.7 and DNUCcompression at 0, the latter becomes 0.7. None of the sources
    // below is itself a target, so the order of the calls is free.
    if (value == 0.0) value = parameter(source);
  };
  using P = anIntonationParameter;
  defaultTo(P::Qmid_f0, P::mid_f0);
  defaultTo(P::Dmid_f0, P::mid_f0);
  defaultTo(P::QNUCcompression, P::NUCcompression);
  defaultTo(P::DNUCcompression, P::NUCcompression);
  defaultTo(P::QPRENUCcompression, P::PRENUCcompression);
  defaultTo(P::DPRENUCcompression, P::PRENUCcompression);
  defaultTo(P::QDownStepFactor, P::DownStepFactor);
  defaultTo(P::DDownStepFactor, P::DownStepFactor);
}

// Fills the three weight maps that ComputeExcursion reaches through the keys of accent, stress and
// prominence. Entries are separated by white space, so line breaks have no meaning.
void anIntonationModel::loadScaleFile(const aString &FileName) {
  aDataFileStream file;
  OpenModelFile(file, FileName, 40203, __LINE__);
  std::string label, key;
  double value = 0.0;
  bool any = false;
  bool whole = true;
  // Running out of input while looking for a label is the one regular way to end; a failure
  // further into an entry clears whole.
  while (file >> label) {
    if (!(file >> key >> value)) {
      whole = false;
      break;
    }
    any = true;
    std::map<char, double> *map = label == "Accent"       ? &accentWeightsField
                                  : label == "Prominence" ? &prominenceWeightsField
                                  : label == "Stress"     ? &stressWeightsField
                                                          : nullptr;
    // An unknown label ends the load, in contrast to an unknown name in the parameter file.
    if (map == nullptr)
      anException(formatError, aMessage(40204, fatalErrorSeverity, "Label \"%(1)\" unknown.", TTS_HERE, label))
          .raise();
    (*map)[key[0]] = value;
  }
  // Every weight is a whole entry: a file that ends in the middle of one,
  // holds something else, or holds none was cut or is no scale file.
  if (!any || !whole || !file.eof())
    anException(formatError, aMessage(40212, fatalErrorSeverity,
                                      "The scale file \"%(1)\" is damaged: it does not hold whole entries of a label, "
                                      "a key and a weight up to its end.",
                                      TTS_HERE, FileName.text()))
        .raise();
}

// Returns one point per record of twelve numbers, so 36 numbers give three points. The number of
// points becomes the row count of the matching generation file.
std::vector<double> anIntonationModel::ReadContourPointFile(const aString &FileName) {
  aDataFileStream file;
  OpenModelFile(file, FileName, 40201, __LINE__);
  std::vector<double> points;
  std::array<double, contourRecordSize> record{};
  for (;;) {
    // The value index at the moment of failure tells a regular end from a cut file: zero means
    // that the last record was complete.
    for (size_t v = 0; v < record.size(); ++v)
      if (!(file >> record[v])) {
        // A file that ends inside a record, or holds something else after
        // its records, was cut or is no contour file.
        if (!points.empty() && (v != 0 || !file.eof()))
          anException(formatError, aMessage(40222, fatalErrorSeverity,
                                            "The contour point file \"%(1)\" is damaged: it ends inside a record or "
                                            "holds more than whole records.",
                                            TTS_HERE, FileName.text()))
              .raise();
        // A file without a whole one is no contour file (emptied, or not
        // text at all).
        if (points.empty())
          anException(formatError, aMessage(40210, fatalErrorSeverity,
                                            "The contour point file \"%(1)\" holds no whole record.", TTS_HERE,
                                            FileName.text()))
              .raise();
        // Reached only with at least one whole record and the end of the file right after the last
        // one.
        return points;
      }
    points.push_back(record[contourValueIndex]);
  }
}
