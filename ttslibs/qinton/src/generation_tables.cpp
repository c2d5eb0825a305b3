// Accent-group dependency files and parameter generation files, with the
// size and index rules of their coefficients.

#include <algorithm>
#include <string>

#include "model_files.h"
#include "cppbase/data_file_stream.h"
#include "qinton/intonation_model.h"

namespace {

// A tag's position here is its index in the dependency table, so the order must match the values
// of anIntonationCoefficient.
const char *const dependencyTags[intonationCoefficientCount] = {
    "LicCf_dep", "VowST_coef_dep", "RhymeD_coef_dep", "RemD_coef_dep", "ExcurSonET_dep", "ExcurInt_dep",
    "Intercept_dep"};

// Dependency flags beyond this make no sense; sizes saturate instead of
// overflowing.
constexpr uint32_t largestFlag = 0xFFFF;

[[noreturn]] void RaiseFormatError(const aString &FileName, uint32_t Line) {
  RaiseModelFileFailure(IOError, 40102, "Format error in file \"%(1)\".", FileName, Line);
}

// Reads a label word and a number; a missing one is a format error.
double ReadLabeledNumber(aDataFileStream &File, const aString &FileName) {
  std::string label;
  double value = 0.0;
  if (!(File >> label >> value)) RaiseFormatError(FileName, __LINE__);
  return value;
}

// The list grows one value at a time instead of being sized from Count. An oversized count, such
// as the INT64_MAX of CoefficientSize, then ends in a format error when the file runs out.
void ReadLabeledNumbers(aDataFileStream &File, const aString &FileName, int64_t Count, std::vector<double> &Values) {
  Values.clear();
  for (int64_t i = 0; i < Count; ++i) Values.push_back(ReadLabeledNumber(File, FileName));
}

} // namespace

// Number of values a coefficient needs: three per unit of f1, ten per unit of f2, times f3 and the
// class count where those apply. With four classes, flags 1 0 1 give 3 * 4 = 12 and flags 1 0 0
// give 3. No dependency at all still needs one constant.
int64_t CoefficientSize(const aDependencyTriple &Triple, uint32_t ClassCount) {
  if (Triple.f1 > largestFlag || Triple.f2 > largestFlag || Triple.f3 > largestFlag || ClassCount > largestFlag)
    return INT64_MAX;
  int64_t h = 3 * int64_t{Triple.f1} + 10 * int64_t{Triple.f2};
  int64_t a = int64_t{Triple.f3} * ClassCount;
  if (h != 0 && a != 0) return h * a;
  if (h != 0) return h;
  if (a != 0) return a;
  return 1;
}

// Position of a value within the size given by CoefficientSize, with the third class running
// fastest. For flags 1 0 1, four classes, C1 = 2 and C3 = 3 the index is 3 + 4 * 2 = 11, the last
// of 12. Flags too large give -1; the class numbers themselves are not checked, so callers must
// keep them in range.
int64_t CoefficientIndex(const aDependencyTriple &Triple, uint32_t ClassCount, int32_t C1, int32_t C2, int32_t C3) {
  if (CoefficientSize(Triple, ClassCount) == INT64_MAX) return -1;
  int64_t h = 3 * int64_t{Triple.f1} + 10 * int64_t{Triple.f2};
  int64_t a = int64_t{Triple.f3} * ClassCount;
  int64_t l = int64_t{Triple.f1} * C1 + int64_t{Triple.f2} * C2;
  if (h + a < 0) return -1;
  if (h == 0) return a != 0 ? C3 : 0;
  if (a == 0) return l;
  return int64_t{Triple.f3} * C3 + a * l;
}

aDependencyTable anIntonationModel::ReadDependencyFile(const aString &FileName) {
  aDataFileStream file;
  OpenModelFile(file, FileName, 40001, __LINE__);
  aDependencyTable table{}; // a tag the file does not hold depends on nothing
  std::string tag;
  aDependencyTriple triple;
  // An entry is stored once its tag and all three flags have been read; a repeated tag replaces
  // the earlier entry.
  while (file >> tag >> triple.f1 >> triple.f2 >> triple.f3) {
    auto found = std::find_if(std::begin(dependencyTags), std::end(dependencyTags),
                              [&](const char *known) { return tag == known; });
    if (found == std::end(dependencyTags))
      anException(formatError, aMessage(40002, fatalErrorSeverity, "Tag \"%(1)\" unknown.", TTS_HERE, tag)).raise();
    table[static_cast<std::size_t>(found - std::begin(dependencyTags))] = triple;
  }
  return table;
}

// Reads the sections in a fixed order. Labels are read and dropped, so a value is known by its
// position alone, and the dependencies must be the ones the file was written for.
aGenerationTable anIntonationModel::ReadGenerationFile(const aString &FileName, const aDependencyTable &Dependencies,
                                                       uint32_t ClassCount, uint32_t Rows) {
  aDataFileStream file;
  OpenModelFile(file, FileName, 40101, __LINE__);
  using C = anIntonationCoefficient;
  auto size = [&](C coefficient) { return CoefficientSize(Dependencies[static_cast<uint32_t>(coefficient)], ClassCount); };
  aGenerationTable table;
  table.fileName = FileName;
  int64_t d0 = size(C::LicCf);
  // Sizes 8 and 2 are accepted beside 10 and 3, but the amount read further down is ten or three
  // numbers either way.
  if (d0 == 10 || d0 == 8) table.licCfSizeCode = 8;
  else if (d0 == 3 || d0 == 2) table.licCfSizeCode = 2;
  else RaiseFormatError(FileName, __LINE__);
  // The point times cannot use a coefficient of the ten-class factor, which
  // has no value here.
  for (C coefficient : {C::VowST, C::RhymeD, C::RemD, C::Intercept})
    if (Dependencies[static_cast<uint32_t>(coefficient)].f2 != 0) RaiseFormatError(FileName, __LINE__);
  if (Rows == 0 || Rows > maximumContourPoints) RaiseFormatError(FileName, __LINE__);
  table.rows = Rows;

  ReadLabeledNumbers(file, FileName, table.licCfSizeCode == 8 ? 10 : 3, table.licCf);
  const C matrixCoefficients[3] = {C::VowST, C::RhymeD, C::RemD};
  for (uint32_t m = 0; m < 3; ++m) {
    int64_t columns = size(matrixCoefficients[m]);
    // Checked before the cast and the resize, so a saturated size can neither be truncated nor
    // allocated.
    if (columns > maximumGenerationColumns) RaiseFormatError(FileName, __LINE__);
    table.columns[m] = static_cast<uint32_t>(columns);
    std::vector<double> &matrix = table.matrices[m];
    // Stored row by row: the value at row 2, column 1 of a matrix with 12 columns is element 25.
    matrix.resize(static_cast<std::size_t>(Rows) * table.columns[m]);
    std::string label;
    for (uint32_t row = 0; row < Rows; ++row) {
      if (!(file >> label)) RaiseFormatError(FileName, __LINE__);
      for (uint32_t column = 0; column < table.columns[m]; ++column)
        if (!(file >> matrix[static_cast<std::size_t>(row) * table.columns[m] + column]))
          RaiseFormatError(FileName, __LINE__);
    }
  }
  ReadLabeledNumbers(file, FileName, size(C::ExcurSonET), table.excurSonET);
  // Values outside the range are pulled to its nearer end, so 9 becomes 7.5.
  for (double &value : table.excurSonET) value = std::clamp(value, 2.0, 7.5);
  ReadLabeledNumbers(file, FileName, size(C::ExcurInt), table.excurInt);
  ReadLabeledNumbers(file, FileName, size(C::Intercept), table.intercept);
  for (double &factor : table.vowelFactors) factor = ReadLabeledNumber(file, FileName);
  return table;
}

// Mixes the three matrices of the prenuclear table with the base table. A steepness of 0 gives the
// base and 1 the table's own values; at 0.25, a base of 4 and an own value of 8 give 5. The result
// overwrites the table, so a second call would blend again. Both tables must have equal matrix
// sizes.
void anIntonationModel::blendPrenuclearTable() {
  double steepness = parameter(anIntonationParameter::Steepness);
  aGenerationTable &table = generationField[prenuclearGroup];
  for (uint32_t m = 0; m < 3; ++m)
    for (std::size_t i = 0; i < table.matrices[m].size(); ++i)
      table.matrices[m][i] = (1.0 - steepness) * prenuclearBaseField.matrices[m][i] + steepness * table.matrices[m][i];
}
