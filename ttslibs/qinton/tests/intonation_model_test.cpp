/*
 * Checks how the intonation model is built from its parameter, scale, dependency, generation and
 * contour files, and which message each damaged one raises. A test starts from a folder object
 * that holds a working set of files as text, changes some entries, writes them to disk and then
 * builds the model, so an edit made after the write has no effect on the model. Failures come out
 * as exceptions, which the helpers turn into a message number and the file named in it. The last
 * test covers the size and index arithmetic for coefficient tables without any files.
 */
#include "qinton/intonation_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cppbase/exception.h"
#include "model_fixture.h"

namespace {

using P = anIntonationParameter;

// The number and first insert of the message a call raises; 0 for none.
struct aRaised {
  unsigned number = 0;
  std::string insert;
  anExceptionKind kind = noException;
};
// Catches the library's own exceptions; one of another type passes through and fails the test.
aRaised Raised(const std::function<void()> &call) {
  try {
    call();
  } catch (const anException &failure) {
    return {failure.message().messageNumber(), failure.message().insertImage(1), failure.kind()};
  }
  return {};
}

// The folder must have been written already, as the constructor reads the files at once.
anIntonationModel Build(const aModelFolder &folder) {
  return anIntonationModel({aString(folder.folder().c_str()), aString(folder.path("nnparams").c_str())});
}

TEST(IntonationModelTest, StandardModelReadsEveryFile) {
  aModelFolder folder;
  folder.write();
  anIntonationModel model = Build(folder);
  EXPECT_EQ(model.parameter(P::DInit2MidRatio), 1.2);
  // The standard parameters leave this one out, so it takes the general value.
  EXPECT_EQ(model.parameter(P::DDownStepFactor), 0.8) << "defaults to DownStepFactor";
  EXPECT_EQ(model.parameter(P::DPRENUCcompression), 0.9);
  EXPECT_EQ(model.accentWeight('*'), 1.0);
  // The null character stands for a word without an accent mark and must weigh nothing.
  EXPECT_EQ(model.accentWeight('\0'), 0.0);
  EXPECT_EQ(model.contourPoints(questionNucleusGroup), (std::vector<double>{0.0, 0.5, 1.0}));
  for (uint32_t type = 0; type < accentGroupTypeCount; ++type) {
    EXPECT_EQ(model.classCount(type), 4u);
    const aGenerationTable &table = model.generation(type);
    EXPECT_EQ(table.licCfSizeCode, 2u);
    EXPECT_EQ(table.licCf, (std::vector<double>{0.5, 0.25, 0.125}));
    EXPECT_EQ(table.rows, 3u);
    EXPECT_EQ(table.excurSonET, std::vector<double>{5.0});
  }
  // The prenuclear table is blended with its base by Steepness 0.5.
  EXPECT_DOUBLE_EQ(model.generation(prenuclearGroup).element(0, 2, 0), 0.5 * 0.4 + 0.5 * 0.8);
  EXPECT_DOUBLE_EQ(model.generation(declarativeNucleusGroup).element(0, 2, 0), 0.4);
}

// Types share files, each read once: every type still has the tables of
// its own files, whichever type read them.
TEST(IntonationModelTest, EachTypeHasTheTablesOfItsOwnFiles) {
  aModelFolder folder;
  // The two generation files differ in their intercept, 1 and 2, so a table handed to the wrong
  // type shows up.
  folder.files["gen1.dep.pars"] = GenerationFile(0.2, 1.0);
  folder.files["genQ.pars"] = GenerationFile(0.2, 2.0);
  folder.write();
  const anIntonationModel model = Build(folder);
  const std::vector<double> midMid{0.0, 1.0, 0.0}, question{0.0, 0.5, 1.0};
  // A negative intercept marks the prenuclear type, whose table is blended with the base and so is
  // not compared here. The pointers refer to the two vectors above, which outlive the rows.
  const struct {
    uint32_t type;
    double intercept;
    const std::vector<double> *points;
  } cases[] = {{0, 1.0, &midMid}, {1, 2.0, &question}, {2, 1.0, &midMid}, {3, 2.0, &question},
               {prenuclearGroup, -1.0, &midMid}};
  for (const auto &c : cases) {
    EXPECT_EQ(model.contourPoints(c.type), *c.points) << c.type;
    if (c.intercept >= 0) {
      EXPECT_EQ(model.generation(c.type).intercept, std::vector<double>{c.intercept}) << c.type;
    }
  }
}

TEST(IntonationModelTest, PrenuclearBlendFollowsSteepness) {
  for (double steepness : {0.0, 1.0}) {
    aModelFolder folder;
    // Appended to the standard parameters, where a later line replaces an earlier one.
    folder.files["nnparams"] += "Steepness " + std::to_string(steepness) + "\n";
    folder.write();
    anIntonationModel model = Build(folder);
    // At 1 the type's own table is used alone, 2 * 0.4 = 0.8; at 0 only the base counts, 2 * 0.2 =
    // 0.4.
    double expected = steepness == 1.0 ? 0.8 : 0.4; // own row 2 of 0.4 steps, base of 0.2 steps
    EXPECT_DOUBLE_EQ(model.generation(prenuclearGroup).element(1, 2, 0), expected) << steepness;
  }
}

TEST(IntonationModelTest, ParameterFileLinesAndDefaults) {
  aModelFolder folder;
  const std::string name = folder.path("params");
  folder.files["params"] = "# ratios\r\nQFinal2MidRatio 2\r\nBogus 7\r\nslope 3\r\n\r\nQInit2MidRatio 1 trailing words\n"
                           "DInit2MidRatio 1\nQDInitRatio 1\nmid_f0 120\nNUCcompression 0.7\nDownStepFactor x\n"
                           "Dmid_f0 0\nQFinal2MidRatio 3\n";
  folder.write();
  anIntonationModel model({aString(folder.folder().c_str()), aString(name.c_str())});
  // Building the model has already read the file and noted the same lines; the second load is
  // there so that one set of notes can be captured alone.
  testing::internal::CaptureStderr();
  model.loadParameterFile(aString(name.c_str()));
  std::string noted = testing::internal::GetCapturedStderr();
  EXPECT_EQ(noted, "Bad value on line 3 of '" + name + "', skipping.\n" + "Bad value on line 4 of '" + name +
                       "', skipping.\n" + "Bad value on line 5 of '" + name + "', skipping.\n" +
                       "Bad value on line 11 of '" + name + "', skipping.\n");
  EXPECT_EQ(model.parameter(P::QFinal2MidRatio), 3.0) << "a later line replaces";
  EXPECT_EQ(model.parameter(P::Slope), 0.0) << "names are case-sensitive";
  // A value of 0 counts as not given, so the explicit "Dmid_f0 0" takes 120 from mid_f0 just as
  // the absent Qmid_f0 does.
  EXPECT_EQ(model.parameter(P::Dmid_f0), 120.0);
  EXPECT_EQ(model.parameter(P::Qmid_f0), 120.0);
  EXPECT_EQ(model.parameter(P::DNUCcompression), 0.7);
  // The refused line leaves the parameter at 0.
  EXPECT_EQ(model.parameter(P::DownStepFactor), 0.0);
}

// A ratio of 0 counts as missing. The first two texts lack two ratios each, and the number shows
// which is tested first: QFinal2MidRatio and QInit2MidRatio both come before QDInitRatio.
TEST(IntonationModelTest, RequiredRatiosReportTheFirstMissing) {
  struct aCase {
    const char *text;
    unsigned number;
  };
  const aCase cases[] = {
      {"QFinal2MidRatio 0\nQInit2MidRatio 1\nDInit2MidRatio 1\nQDInitRatio 0\n", 40206},
      {"QFinal2MidRatio 1\nDInit2MidRatio 1\n", 40207},
      {"QFinal2MidRatio 1\nQInit2MidRatio 1\nQDInitRatio 1\n", 40208},
      {"QFinal2MidRatio 1\nQInit2MidRatio 1\nDInit2MidRatio 1\n", 40209},
  };
  for (const aCase &c : cases) {
    aModelFolder folder;
    folder.files["nnparams"] = c.text;
    folder.write();
    aRaised raised = Raised([&] { Build(folder); });
    EXPECT_EQ(raised.number, c.number) << c.text;
    EXPECT_EQ(raised.kind, dataError);
    EXPECT_EQ(raised.insert, folder.path("nnparams"));
  }
}

TEST(IntonationModelTest, OnlyTheRatiosGiveAModelOfZeros) {
  aModelFolder folder;
  folder.files["nnparams"] = "QFinal2MidRatio 1\nQInit2MidRatio 2\nDInit2MidRatio 3\nQDInitRatio 4\n";
  folder.write();
  anIntonationModel model = Build(folder);
  // Walks the whole enumeration, so a parameter added later with a default other than 0 fails
  // here.
  for (uint32_t i = 0; i < intonationParameterCount; ++i) {
    auto name = static_cast<anIntonationParameter>(i);
    bool ratio = name == P::QFinal2MidRatio || name == P::QInit2MidRatio || name == P::DInit2MidRatio ||
                 name == P::QDInitRatio;
    if (!ratio) {
      EXPECT_EQ(model.parameter(name), 0.0) << IntonationParameterName(name);
    }
  }
}

// The number of the message the read raised, 0 when it raised none; its
// first insert must be the file.
template <class aRead> uint16_t RaisedNamingFile(const std::string &Path, aRead Read) {
  // A call that raises nothing gives 0, which differs from every number the tests expect.
  try {
    Read();
  } catch (const anException &failure) {
    EXPECT_EQ(failure.message().insertImage(1), Path);
    return failure.message().messageNumber();
  }
  return 0;
}

TEST(IntonationModelTest, ContourPointFileKeepsTheNinthOfEveryWholeRecordAndRefusesACutOne) {
  aModelFolder folder;
  std::string text;
  // The 24 numbers make two records of 12, and the ninth of each is 9 and 12 + 9 = 21. Line ends
  // after every fifth number fall inside the records, showing that lines do not matter to the
  // reader.
  for (int i = 1; i <= 24; ++i) text += std::to_string(i) + (i % 5 == 0 ? "\n" : " ");
  folder.files["points"] = text;
  // Cut inside its third record, or followed by what is no number.
  folder.files["cut"] = text + "25 26 27";
  folder.files["tail"] = text + "x";
  folder.write();
  // The plain text ends after a whole record and is accepted, which sets it apart from the damaged
  // ones below.
  EXPECT_EQ(anIntonationModel::ReadContourPointFile(aString(folder.path("points").c_str())),
            (std::vector<double>{9.0, 21.0}));
  for (const char *damaged : {"cut", "tail"}) {
    const std::string path = folder.path(damaged);
    EXPECT_EQ(RaisedNamingFile(path, [&] { anIntonationModel::ReadContourPointFile(aString(path.c_str())); }), 40222)
        << damaged;
  }
}

TEST(IntonationModelTest, ScaleFileRecordsAndACutOrEmptyOneIsRefused) {
  aModelFolder folder;
  folder.files["Scalefile"] = "Accent *star 1.5\nStress 1 2\nAccent *x 3\n";
  folder.write();
  anIntonationModel model = Build(folder);
  EXPECT_EQ(model.accentWeight('*'), 3.0) << "the key is the first character; a later record replaces";
  EXPECT_EQ(model.stressWeight('1'), 2.0);
  // In turn: a record cut before its number, a value that is no number, an empty file and one of
  // blank space. Each is refused with the same message, even when good records come first.
  for (const char *damaged : {"Accent *star 1.5\nProminence h", "Accent *star 1.5\nStress 1 x\n", "", " \n"}) {
    folder.files["Scalefile"] = damaged;
    folder.write();
    EXPECT_EQ(RaisedNamingFile(folder.path("Scalefile"), [&] { Build(folder); }), 40212) << damaged;
  }
}

// Every failure of the model files, in build order.
TEST(IntonationModelTest, FileFailuresAreReportedInBuildOrder) {
  struct aCase {
    const char *description;
    // File names and the text that replaces the standard one; entries not listed stay as they are.
    std::map<std::string, std::string> edits;
    unsigned number;
    // Left empty where the file name in the message is not checked.
    const char *file;
  };
  // In place of a text, this leaves the file absent from the folder.
  const std::string missing = aModelFolder::missing;
  // With four classes this triple gives 4 coefficients, a size the reader refuses for LicCf.
  const char *sizeFour = "LicCf_dep 0 0 1\n";
  // One point more than the 64 that are allowed.
  std::string sixtyFivePoints;
  for (int i = 0; i < 65; ++i) sixtyFivePoints += ContourRecords({double(i)});
  // Cases with two faults pin down the order: the question contour is read before the declarative
  // one, and a missing generation file is reported before the wrong size that its dependency file
  // asks for.
  const aCase cases[] = {
      {"parameter file", {{"nnparams", missing}}, 40205, "nnparams"},
      {"question contour before declarative", {{"ECH.N_V1.S0", missing}, {"ECH.MIDMID.N_V1.S0", missing}}, 40201,
       "ECH.N_V1.S0"},
      {"dependency file", {{"gen1.dep", missing}}, 40001, "gen1.dep"},
      {"unknown tag", {{"genQ", "LicCf_dep 1 0 0\nBogus_dep 0 0 0\n"}}, 40002, ""},
      {"missing generation file first", {{"genQ", sizeFour}, {"genQ.pars", missing}}, 40101, "genQ.pars"},
      {"LicCf of size 4", {{"gen1.dep", sizeFour}}, 40102, "gen1.dep.pars"},
      {"base table last", {{"medgen1.dep.pars.orig", missing}}, 40101, "medgen1.dep.pars.orig"},
      {"missing number", {{"genQ.pars", "lic0 0.5 lic1 0.25 lic2 0.125\nvow0 0\nvow1\n"}}, 40102, "genQ.pars"},
      {"point times on the ten-class factor",
       {{"gen1.dep", std::string(StandardDependencies()) + "RhymeD_coef_dep 0 1 0\n"}}, 40102, "gen1.dep.pars"},
      {"over 32 columns", {{"gen1.dep", std::string(StandardDependencies()) + "VowST_coef_dep 1 0 3\n"}}, 40102,
       "gen1.dep.pars"},
      {"over 64 points", {{"ECH.N_V1.S0", sixtyFivePoints}}, 40102, "genQ.pars"},
      {"emptied contour file", {{"ECH.N_V1.S0", ""}}, 40210, "ECH.N_V1.S0"},
      {"contour file of zeros", {{"ECH.MIDMID.N_V1.S0", std::string(64, '\0')}}, 40210, "ECH.MIDMID.N_V1.S0"},
      {"contour file cut inside its first record", {{"ECH.N_V1.S0", "1 2 3 4 5 6 7"}}, 40210, "ECH.N_V1.S0"},
      {"unknown scale label", {{"Scalefile", "Accent * 1\nTone H 2\n"}}, 40204, ""},
      {"scale file", {{"Scalefile", missing}}, 40203, "Scalefile"},
  };
  // A folder for each case keeps one case's damage out of the next.
  for (const aCase &c : cases) {
    aModelFolder folder;
    for (const auto &[name, text] : c.edits) folder.files[name] = text;
    folder.write();
    aRaised raised = Raised([&] { Build(folder); });
    EXPECT_EQ(raised.number, c.number) << c.description;
    if (*c.file != 0) {
      EXPECT_EQ(raised.insert, folder.path(c.file)) << c.description;
    }
  }
}

TEST(IntonationModelTest, CoefficientSizesAndIndexes) {
  struct aCase {
    aDependencyTriple triple;
    int64_t size;
    int32_t c1, c3;
    int64_t index;
  };
  // The size is a product: 3 for the first place, 10 for the second and the class count, here 4,
  // for the third, so {1, 0, 1} gives 3 * 4 = 12. The index counts the third place fastest: 2 * 4
  // + 1 = 9. A place with 0 in the triple ignores its value, and a ten-class place has no index,
  // hence -999.
  const aCase cases[] = {
      {{0, 0, 0}, 1, 2, 3, 0},  {{1, 0, 0}, 3, 2, 3, 2},   {{0, 0, 1}, 4, 2, 3, 3},
      {{1, 0, 1}, 12, 2, 1, 9}, {{0, 1, 0}, 10, 0, 0, -999},
  };
  for (const aCase &c : cases) {
    EXPECT_EQ(CoefficientSize(c.triple, 4), c.size);
    EXPECT_EQ(CoefficientIndex(c.triple, 4, c.c1, tenClassValue, c.c3), c.index);
  }
  // Three to such a power cannot be held, so the size stops at the largest value and the index
  // turns negative, which callers can test for.
  EXPECT_EQ(CoefficientSize({0xFFFFFFFFu, 0, 0}, 4), INT64_MAX) << "no overflow";
  EXPECT_LT(CoefficientIndex({0xFFFFFFFFu, 0, 0}, 4, 1, 0, 0), 0);
}

} // namespace
