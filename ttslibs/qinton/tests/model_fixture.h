// Small intonation model files written into a fresh folder per user, and
// the helpers that edit one file at a time.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

// Contour point records of twelve numbers whose ninth numbers are Points.
inline std::string ContourRecords(std::initializer_list<double> Points) {
  std::ostringstream text;
  for (double point : Points) text << "1 2 3 4 5 6 7 8 " << point << " 10 11 12\n";
  return text.str();
}

// A generation file for the standard dependencies (LicCf 3 values, one
// column per matrix, one value per vector) and three contour points.
inline std::string GenerationFile(double RowStep, double Intercept = 0.0) {
  std::ostringstream text;
  text << "lic0 0.5 lic1 0.25 lic2 0.125\n";
  for (const char *matrix : {"vow", "rhyme", "rem"})
    for (int row = 0; row < 3; ++row) text << matrix << row << ' ' << RowStep * row << '\n';
  text << "sonet 5\nexint 0.05\nicpt " << Intercept << "\nvf0 1 vf1 1 vf2 1\n";
  return text.str();
}

inline const char *StandardDependencies() {
  return "LicCf_dep 1 0 0\nVowST_coef_dep 0 0 0\nRhymeD_coef_dep 0 0 0\nRemD_coef_dep 0 0 0\n"
         "ExcurSonET_dep 0 0 0\nExcurInt_dep 0 0 0\nIntercept_dep 0 0 0\n";
}

// Reference line 102.4 units per Hz: 100 Hz with DInit2MidRatio 1.2 gives
// an initial level of 120 Hz.
inline const char *StandardParameters() {
  return "# hand-made model\n"
         "Slope 1\nIntercept 0\nSteepness 0.5\nMnPosEffect 1\nMnCntEffect 1\nRandom 0\n"
         "QFinal2MidRatio 1.5\nQInit2MidRatio 1\nDInit2MidRatio 1.2\nQDInitRatio 1\nOverall 1\n"
         "CONTIN_HsFactor 0.5\nCONTIN_riseFactor 0.25\nADVERBFACTOR 1.5\nNUMBERFACTOR 2\nNounPhraseFactor 1.25\n"
         "DownStepFactor 0.8\nPROPERNAMEFACTOR 1.1\nDECLARATIVEFactor 1\nQUESTIONFactor 1\n"
         "NUCcompression 1\nPRENUCcompression 0.9\n"
         "NUC_D1 1\nNUC_D2 1\nNUC_D3 1\nPRENUC_D1 1\nPRENUC_D2 1\nPRENUC_D3 1\n";
}

class aModelFolder {
public:
  aModelFolder() {
    static int counter = 0;
    folderField = fs::temp_directory_path() /
                  ("qinton_model_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    fs::remove_all(folderField);
    fs::create_directories(folderField);
    files = {{"nnparams", StandardParameters()},
             {"Scalefile", "Accent * 1\nAccent - 0.5\nAccent c 0.25\nStress 1 1\nStress 0 0.5\n"
                           "Prominence t 1\nProminence h 0.5\nProminence 0 0.25\n"},
             {"gen1.dep", StandardDependencies()},
             {"genQ", StandardDependencies()},
             {"ECH.MIDMID.N_V1.S0", ContourRecords({0.0, 1.0, 0.0})},
             {"ECH.N_V1.S0", ContourRecords({0.0, 0.5, 1.0})},
             {"gen1.dep.pars", GenerationFile(0.2)},
             {"genQ.pars", GenerationFile(0.2)},
             {"medgen1.dep.pars", GenerationFile(0.4)},
             {"medgen1.dep.pars.orig", GenerationFile(0.2)}};
  }
  ~aModelFolder() { fs::remove_all(folderField); }
  aModelFolder(const aModelFolder &) = delete;
  aModelFolder &operator=(const aModelFolder &) = delete;

  // Writes every file of `files`; one whose text is `missing` is removed.
  void write() const {
    for (const auto &[name, text] : files) {
      if (text == missing) {
        fs::remove(folderField / name);
        continue;
      }
      std::ofstream(folderField / name, std::ios::binary) << text;
    }
  }
  std::string path(const std::string &name) const { return (folderField / name).string(); }
  std::string folder() const { return folderField.string(); }

  static constexpr const char *missing = "\x01";
  std::map<std::string, std::string> files;

private:
  fs::path folderField;
};
