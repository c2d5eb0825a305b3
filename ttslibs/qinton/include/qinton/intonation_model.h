#pragma once
// The intonation model: the named parameters, the scale weights and, for
// each of the five accent-group types, its dependency table, generation
// table, class count and contour points. Read from eleven text files once
// per process and shared read-only by every channel.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cppbase/astring.h"

enum class anIntonationParameter : uint32_t {
  Slope, Intercept, Steepness, MnPosEffect, MnCntEffect, Random, MedialSteepness, QFinal2MidRatio,
  QInit2MidRatio, DInit2MidRatio, QDInitRatio, Overall, Qinit_f0, Dinit_f0, mid_f0, Qmid_f0, Dmid_f0,
  Qfinal_f0, Dfinal_f0, CONTIN_HsFactor, CONTIN_riseFactor, ADVERBFACTOR, NUMBERFACTOR, NounPhraseFactor,
  DownStepFactor, QDownStepFactor, DDownStepFactor, PROPERNAMEFACTOR, DECLARATIVEFactor, QUESTIONFactor,
  NUCcompression, QNUCcompression, DNUCcompression, PRENUCcompression, QPRENUCcompression,
  DPRENUCcompression, NUC_D1, NUC_D2, NUC_D3, PRENUC_D1, PRENUC_D2, PRENUC_D3
};
constexpr uint32_t intonationParameterCount = 42;

// The accent-group types; each has its own tables.
enum anAccentGroupType : uint32_t {
  declarativeNucleusGroup = 0,
  questionNucleusGroup = 1,
  continuationGroup = 2,
  continuationRiseGroup = 3,
  prenuclearGroup = 4,
  unresolvedGroup = 5
};
constexpr uint32_t accentGroupTypeCount = 5;

// The seven coefficients of an accent curve, in dependency-file order.
enum class anIntonationCoefficient : uint32_t { LicCf, VowST, RhymeD, RemD, ExcurSonET, ExcurInt, Intercept };
constexpr uint32_t intonationCoefficientCount = 7;

// On which context factors a coefficient depends: f1 the onset class (3
// classes), f2 the ten-class factor, f3 the coda class.
struct aDependencyTriple {
  uint32_t f1 = 0, f2 = 0, f3 = 0;
};
using aDependencyTable = std::array<aDependencyTriple, intonationCoefficientCount>;

// The number of values of a coefficient with this dependency.
int64_t CoefficientSize(const aDependencyTriple &Triple, uint32_t ClassCount);
// The value index for the classes (c1, c2, c3); negative: no value.
int64_t CoefficientIndex(const aDependencyTriple &Triple, uint32_t ClassCount, int32_t C1, int32_t C2, int32_t C3);

// The ten-class factor has no value in this model.
constexpr int32_t tenClassValue = -999;

constexpr uint32_t maximumContourPoints = 64;
constexpr uint32_t maximumGenerationColumns = 32;

struct aGenerationTable {
  std::vector<double> licCf;                   // 3 or 10 values
  std::array<std::vector<double>, 3> matrices; // VowST, RhymeD, RemD: rows × columns, row by row
  std::array<uint32_t, 3> columns{};
  uint32_t rows = 0;
  std::vector<double> excurSonET, excurInt, intercept;
  std::array<double, 3> vowelFactors{};
  uint32_t licCfSizeCode = 0; // 2 or 8
  aString fileName;            // as opened, for messages

  // Matrix 0 VowST, 1 RhymeD, 2 RemD.
  double element(uint32_t Matrix, uint32_t Row, uint32_t Column) const {
    return matrices[Matrix][static_cast<std::size_t>(Row) * columns[Matrix] + Column];
  }
};

// The names of the model files in the data folder.
struct anIntonationFileNames {
  aString directory;
  aString parameterFile;
};

class anIntonationModel {
public:
  // Reads every file (parameter file by its own name, the others from the
  // directory); a failure throws the file's Fatal Error as anException.
  anIntonationModel(const anIntonationFileNames &Files);
  // Every file the model is read from, the parameter file first: data
  // shared under their identities is read anew when any one is replaced.
  static std::vector<aString> FilesRead(const anIntonationFileNames &Files);

  double parameter(anIntonationParameter Name) const { return parametersField[static_cast<uint32_t>(Name)]; }
  // The weight of a key; 0.0 for a key the scale file did not give.
  double accentWeight(char Key) const { return Weight(accentWeightsField, Key); }
  double prominenceWeight(char Key) const { return Weight(prominenceWeightsField, Key); }
  double stressWeight(char Key) const { return Weight(stressWeightsField, Key); }
  const aDependencyTable &dependencies(uint32_t Type) const { return dependenciesField[Type]; }
  const aGenerationTable &generation(uint32_t Type) const { return generationField[Type]; }
  const aGenerationTable &prenuclearBase() const { return prenuclearBaseField; }
  uint32_t classCount(uint32_t Type) const { return classCountsField[Type]; }
  const std::vector<double> &contourPoints(uint32_t Type) const { return contourPointsField[Type]; }

  // The readers, one per file kind; each throws its file's message.
  void loadParameterFile(const aString &FileName);
  void loadScaleFile(const aString &FileName);
  static std::vector<double> ReadContourPointFile(const aString &FileName);
  static aDependencyTable ReadDependencyFile(const aString &FileName);
  static aGenerationTable ReadGenerationFile(const aString &FileName, const aDependencyTable &Dependencies,
                                             uint32_t ClassCount, uint32_t Rows);

private:
  static double Weight(const std::map<char, double> &Map, char Key) {
    auto found = Map.find(Key);
    return found == Map.end() ? 0.0 : found->second;
  }
  void blendPrenuclearTable();

  std::array<double, intonationParameterCount> parametersField{};
  std::map<char, double> accentWeightsField, prominenceWeightsField, stressWeightsField;
  std::array<aDependencyTable, accentGroupTypeCount> dependenciesField{};
  std::array<aGenerationTable, accentGroupTypeCount> generationField;
  aGenerationTable prenuclearBaseField;
  std::array<uint32_t, accentGroupTypeCount> classCountsField{};
  std::array<std::vector<double>, accentGroupTypeCount> contourPointsField;
};

// The image of a parameter name ("Slope").
const char *IntonationParameterName(anIntonationParameter Name);
