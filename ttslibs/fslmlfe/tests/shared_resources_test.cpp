// The handle pool and the loaders of the shared label map, tables and machines.

#include <gtest/gtest.h>

#include "fslmlfe/abbreviations_table.h"
#include "fslmlfe_test_support.h"

namespace {

// The tests check how front ends share label maps, tables and machines, and how a pool counts the
// handles it gives to them. The fixture sets up one German front end, which keeps its resources in
// use throughout the test. Further requests for the same files therefore find them already read,
// whether they come from a second front end or from a small pool built on the first. The kit is
// declared before the run, as set-up needs its files.
class SharedResourcesTest : public ::testing::Test {
 protected:
  SharedResourcesTest() : run({"-german", "-dd", kit.path()}) {}

  anFSLBasedMLFrontEnd& frontEnd() { return *run.frontEnd(); }
  aString file(const std::string& name) { return aString(kit.file(name).c_str()); }

  aGermanKit kit;
  aSetupRun run;
};

TEST_F(SharedResourcesTest, TwoFrontEndsShareOneMachineReadOnce) {
  ASSERT_FALSE(run.failed());
  // The second front end shares what the first read: the same objects.
  aSetupRun second({"-german", "-dd", kit.path()});
  ASSERT_FALSE(second.failed()) << ::testing::PrintToString(second.numbers());
  EXPECT_EQ(second.frontEnd()->lexicalAnalyzerMachines()[0], frontEnd().lexicalAnalyzerMachines()[0]);
  EXPECT_EQ(second.frontEnd()->phoneticAnalyzerMachines(), frontEnd().phoneticAnalyzerMachines());
  EXPECT_EQ(second.frontEnd()->labelMap(), frontEnd().labelMap());
  EXPECT_EQ(second.frontEnd()->partsOfSpeechTable(), frontEnd().partsOfSpeechTable());
  EXPECT_EQ(second.frontEnd()->abbreviationsTable(), frontEnd().abbreviationsTable());
}

TEST_F(SharedResourcesTest, ThePoolHandsOutItsCapacityAndReusesReleasedHandles) {
  // Handles run from 0 to 2 with a capacity of 3, so the fourth request is refused.
  anFSLMLFESharedResources pool(frontEnd(), 3);
  const aString type("FSLBasedMLFrontEnd.Test");
  EXPECT_EQ(pool.nextResource(type, aString("a")), 0u);
  EXPECT_EQ(pool.nextResource(type, aString("b")), 1u);
  EXPECT_EQ(pool.nextResource(type, aString("c")), 2u);
  EXPECT_EQ(ThrownNumber([&] { pool.nextResource(type, aString("d")); }), 49402u);
  // Released handles are used again before the pool grows: 0 and 1, freed in that order, come back
  // in that order.
  pool.releaseResource(0);
  pool.releaseResource(1);
  EXPECT_EQ(pool.nextResource(type, aString("e")), 0u);
  EXPECT_EQ(pool.nextResource(type, aString("f")), 1u);
  pool.releaseResource(2);  // the top handle: the pool shrinks
  EXPECT_EQ(pool.used(), 2u);
  EXPECT_EQ(pool.nextResource(type, aString("g")), 2u);
  // Handle 3 lies outside this pool, so releasing it is an error, as is a pool without capacity.
  EXPECT_EQ(ThrownNumber([&] { pool.releaseResource(3); }), 49403u);
  EXPECT_EQ(ThrownNumber([&] { anFSLMLFESharedResources(frontEnd(), 0); }), 49401u);
}

TEST_F(SharedResourcesTest, LoadersFailWhenThePoolIsFull) {
  // The label map and the first machine take both handles. The third request fails although the
  // fixture has already read that machine, because a shared resource needs a handle too.
  anFSLMLFESharedResources pool(frontEnd(), 2);
  const anFSMSymbolMap* labels = pool.labelMap(file("xdeudes.v001.lab"));
  EXPECT_EQ(labels, frontEnd().labelMap());
  pool.transducer(file("ldeudes.i2m.fsm"), *labels);
  EXPECT_EQ(ThrownNumber([&] { pool.transducer(file("ldeudes.whrule.fsm"), *labels); }), 49402u);
}

TEST_F(SharedResourcesTest, AFailedReadRecordsNothingAndFreesItsHandle) {
  anFSLMLFESharedResources pool(frontEnd(), 1);
  const std::string path = kit.folder.write("late.abbrev", "");
  // Writing and then removing the file yields a valid path with nothing to read behind it.
  std::filesystem::remove(path);
  EXPECT_NE(ThrownNumber([&] { pool.abbreviationsTable(aString(path.c_str())); }), 0u);
  // The pool has one handle, so the second load can work only if the failed one gave it back.
  EXPECT_EQ(pool.used(), 0u);
  // The same path is tried again, which shows that the failure was not recorded as a resource.
  kit.folder.write("late.abbrev", "usw.\n");
  const anFSLMLFEAbbreviationsTable* table = pool.abbreviationsTable(aString(path.c_str()));
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->contains("usw.", 4));
}

TEST_F(SharedResourcesTest, TracesTellReadFromShared) {
  const std::string label = kit.file("xdeudes.v001.lab");
  testing::internal::CaptureStderr();
  // Members 1 and 3: the label map and transducer loaders.
  aSetupRun traced({"-german", "-dd", kit.path(), "-dfl", "10"});
  // Flag value 10 is 2 + 8, which sets bits 1 and 3.
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_NE(trace.find("[fslmlshr.labelMap] The label map resource for \"" + label +
                       "\"\n   was acquired from a previously created read-only shared resource."),
            std::string::npos)
      << trace;
  // Nothing may be read anew, since the fixture's front end still holds each resource.
  EXPECT_EQ(trace.find("was acquired by reading the file"), std::string::npos);
}

}  // namespace
