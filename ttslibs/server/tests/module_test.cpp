// Modules and module sequences: entry points from the registry, the messages
// of a module that cannot run, the siphon file, ids kept equal to positions,
// lookup by role name and the GETINFO print.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "server/module.h"
#include "server/module_sequence.h"
#include "test_modules.h"

namespace {

// Modules are built against a message list that they reach through the address of listPointer, so
// a test can redirect or drop their messages by changing that one pointer. The module tests look
// names up in the registry filled by the modules member and read the outcome from the list, by
// number, insert or formatted text. The sequence tests extend the same fixture with modules that
// all share one valid internal name, so messages there come from the sequence itself. Data block
// tests compare a static count of live blocks, and the siphon tests work on real files in
// temporary folders.
class ModuleTest : public ::testing::Test {
protected:
  // Hands over the address of the pointer, not the list, which is what lets a test switch lists
  // between two calls.
  std::unique_ptr<anInternalModule> make(const std::string &name, const std::string &internalName) {
    return std::make_unique<anInternalModule>(&listPointer, name, internalName, "");
  }

  aTestModuleRegistration modules;
  aMessageList list{true, 80, 3};
  aMessageList *listPointer = &list;
};

TEST_F(ModuleTest, RegisteredModuleCopiesItsEntryPoints) {
  auto module = make("frontend", "testpass");
  EXPECT_TRUE(module->isValid());
  EXPECT_EQ(module->setupEntry, &TestPassSetup);
  EXPECT_EQ(module->moduleEntry, &TestPassModule);
  EXPECT_EQ(module->controlEntry, &TestPassControl);
  EXPECT_EQ(module->name(), "frontend");
  EXPECT_EQ(module->internalModuleName(), "testpass");
  EXPECT_EQ(module->dataBlock(), nullptr);
  EXPECT_EQ(list.messageCount(), 0u);

  // Without a control entry a module is still valid.
  EXPECT_TRUE(make("duration", "testnocontrol")->isValid());
}

// Construction alone decides validity and posts the reason. An unknown name is reported with the
// role name as its insert, a missing entry point with the internal name.
TEST_F(ModuleTest, ModulesThatCannotRunSayWhy) {
  struct aCase {
    const char *internalName;
    std::vector<uint16_t> messages;
    const char *insert;
  };
  const aCase cases[] = {
      {"not registered", {46401}, "role"},
      {"TestPass", {46401}, "role"}, // names are case-sensitive
      {"testnomodule", {46402}, "testnomodule"},
      {"testnosetup", {46403}, "testnosetup"},
  };
  for (const aCase &c : cases) {
    // The list is shared by all cases, so without this the numbers of earlier cases would pile up
    // in the comparison.
    list.clear();
    auto module = make("role", c.internalName);
    EXPECT_FALSE(module->isValid()) << c.internalName;
    EXPECT_EQ(MessageNumbers(list), c.messages) << c.internalName;
    ASSERT_NE(list.firstMessage(), nullptr);
    EXPECT_EQ(list.firstMessage()->insertImage(1), c.insert);
    EXPECT_EQ(list.firstMessage()->severity(), errorSeverity);
  }
  // The temporary module is gone at the end of the next statement, but its message stays in the
  // list and can still be formatted.
  list.clear();
  make("role", "nothing registered")->isValid();
  EXPECT_EQ(list.formatMessage(*list.firstMessage(), false),
            "anInternalModule :: ctor  failed. Initialization failed for module role");

  // With all three entries null both required ones are reported, "module" before "setup"; the null
  // control entry adds no third message.
  modules.add("testempty", aModuleFunctionSet(nullptr, nullptr, nullptr));
  list.clear();
  make("role", "testempty");
  EXPECT_EQ(MessageNumbers(list), (std::vector<uint16_t>{46402, 46403}));
  EXPECT_EQ(list.formatMessage(*list.firstMessage(), false),
            "anInternalModule :: initialize  failed. \"module\" operation is not defined for internal module "
            "\"testempty\"");
}

// A message goes to the list that listPointer names when it is posted: "b" fails after the switch,
// so it lands in other and list stays empty.
TEST_F(ModuleTest, MessagesFollowTheOwnersCurrentList) {
  aMessageList other;
  auto module = std::make_unique<anInternalModule>(&listPointer, "a", "testpass", "");
  listPointer = &other;
  make("b", "unknown");
  EXPECT_EQ(list.messageCount(), 0u);
  EXPECT_EQ(other.messageCount(), 1u);
  listPointer = nullptr; // nowhere to post: dropped
  make("c", "unknown");
}

TEST_F(ModuleTest, PrintHasNoBlankBeforeName) {
  auto module = make("wavesynt", "testpass");
  module->setModuleId(3);
  std::ostringstream out;
  module->print(out);
  EXPECT_EQ(out.str(), "INTERNAL MODULE, ID: 3Name: wavesynt\n");
}

// The count is static and shared between tests, so the checks are relative to its value at the
// start. Setting a second block deletes the first, which leaves before + 1 rather than before + 2.
TEST_F(ModuleTest, DataBlockLivesAsLongAsTheModule) {
  const int before = aTestModuleBlock::live;
  {
    auto module = make("frontend", "testpass");
    module->setDataBlock(new aTestModuleBlock);
    module->setDataBlock(new aTestModuleBlock); // the first one goes
    EXPECT_EQ(aTestModuleBlock::live, before + 1);
  }
  EXPECT_EQ(aTestModuleBlock::live, before);
}

TEST_F(ModuleTest, SiphonFileIsOpenedOnceAndNeverTruncated) {
  // The process id in the folder name keeps test runs going on at the same time apart.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("module_test_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string first = (folder / "first.out").string();
  const std::string second = (folder / "second.out").string();
  { std::ofstream(first) << "kept"; }

  auto module = make("frontend", "testpass");
  EXPECT_FALSE(module->hasSiphonFile());
  EXPECT_TRUE(module->openSiphonFile(first.c_str()));
  // While one siphon file is open a second is refused, and the refusal must come before the file
  // is created, hence the check that it does not exist.
  EXPECT_FALSE(module->openSiphonFile(second.c_str()));
  EXPECT_FALSE(std::filesystem::exists(second));
  // The module goes first, so the content read back includes whatever closing the siphon did to
  // the file.
  module.reset();
  std::ifstream in(first);
  std::string content;
  std::getline(in, content);
  EXPECT_EQ(content, "kept");

  auto other = make("frontend", "testpass");
  EXPECT_FALSE(other->openSiphonFile((folder / "no such folder" / "x").string().c_str()));
  EXPECT_FALSE(other->openSiphonFile(nullptr));
  EXPECT_TRUE(other->openSiphonFile(second.c_str())); // a failed open leaves room for another
  other.reset();
  EXPECT_TRUE(std::filesystem::exists(second));
  std::filesystem::remove_all(folder);
}

// A SIPHON names a file from outside: a pipe there, with or without a
// reader, or a device, is refused at once, and the pipe is never waited on
// (its open without a reader would hold the whole server loop).
TEST_F(ModuleTest, SiphonOnWhatIsNotARegularFileIsRefusedAtOnce) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("module_siphon_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string pipe = (folder / "pipe").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string device = (folder / "device").string();
  // The link gives the device a path inside the folder, so the check has to hold for what the link
  // leads to.
  std::filesystem::create_symlink("/dev/null", device);
  struct aCase {
    const char *what;
    std::string path;
    bool reader;
  } cases[] = {{"a pipe without a reader", pipe, false},
               {"a pipe with a reader", pipe, true},
               {"a device", device, false},
               {"a folder", folder.string(), false}};
  for (const aCase &c : cases) {
    // With a reader present, a pipe's open for writing would succeed at once, so this case shows
    // that the refusal does not depend on a failing open. O_NONBLOCK lets the test open the
    // reading end without a writer.
    const int reader = c.reader ? ::open(c.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    auto module = make("frontend", "testpass");
    // Run on another thread so that an open that waits becomes a named failure after 5 s instead
    // of hanging the test.
    std::future<bool> opened = std::async(std::launch::async, [&] { return module->openSiphonFile(c.path.c_str()); });
    if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ADD_FAILURE() << c.what << ": the siphon's open waits on the file";
      // A reader lets the waiting open go on.
      const int release = ::open(c.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      // The releasing reader must stay open until the waiting open has returned, so the close
      // comes after this.
      opened.wait();
      ::close(release);
    }
    EXPECT_FALSE(opened.get()) << c.what;
    EXPECT_FALSE(module->hasSiphonFile()) << c.what;
    if (reader >= 0) ::close(reader);
  }
  std::filesystem::remove_all(folder);
}

TEST(ModuleRoleNameTest, TwelveRolesInOrder) {
  const char *expected[] = {"frontend", "langid",   "getaie", "duration", "intonation", "source",
                            "champ",    "cataie", "wavesynt", "emupp",  "catsynth",   "reslpccs"};
  // The loop indexes expected up to moduleRoleCount, so a new role needs its name added to the
  // array as well. The first number past the last role gives an empty name.
  for (unsigned role = 0; role < moduleRoleCount; ++role)
    EXPECT_EQ(moduleRoleName(role), expected[role]);
  EXPECT_EQ(moduleRoleName(moduleRoleCount), "");
}

// ---------------------------------------------------------------------------

class ModuleSequenceTest : public ModuleTest {
protected:
  std::unique_ptr<aModule> module(const std::string &name) { return make(name, "testpass"); }
  // Also checks on the way that each id equals its position, so every comparison of names covers
  // the ids too. Each name is followed by a blank, the last one included.
  std::string names() const {
    std::string all;
    for (uint16_t i = 0; i < sequence.size(); ++i) {
      EXPECT_EQ(sequence.moduleAt(i)->moduleId(), i);
      all += sequence.moduleAt(i)->name() + " ";
    }
    return all;
  }

  // As a member of the derived fixture it is destroyed before the list and the registration that
  // its modules were built with.
  aModuleSequence sequence{&listPointer};
};

TEST_F(ModuleSequenceTest, InsertKeepsIdsEqualToPositions) {
  EXPECT_TRUE(sequence.insert(0, module("a")));
  EXPECT_EQ(list.messageCount(), 0u);
  EXPECT_TRUE(sequence.append(module("b")));
  EXPECT_TRUE(sequence.append(module("c")));
  EXPECT_TRUE(sequence.insert(0, module("first")));
  EXPECT_EQ(names(), "first a b c ");
  // Index 2 of "first a b c" is b, so the new module goes before b, and b and c move up to ids 3
  // and 4.
  EXPECT_TRUE(sequence.insert(2, module("middle")));
  EXPECT_EQ(names(), "first a middle b c ");
  EXPECT_TRUE(sequence.insert(5, module("last"))); // at the size: appended without a message
  EXPECT_EQ(list.messageCount(), 0u);
  EXPECT_EQ(sequence.moduleAt(6), nullptr);

  // Removal moves the later modules down by one, ids included. An index past the end returns false
  // and changes nothing.
  EXPECT_TRUE(sequence.remove(0));
  EXPECT_FALSE(sequence.remove(9));
  EXPECT_EQ(names(), "a middle b c last ");
}

// Index 1 is greater than the size 0, so the module is still taken, at position 0, with a warning
// rather than an error.
TEST_F(ModuleSequenceTest, InsertBeyondTheEndWarnsAndAppends) {
  EXPECT_TRUE(sequence.insert(1, module("only")));
  EXPECT_EQ(sequence.moduleAt(0)->moduleId(), 0);
  ASSERT_EQ(MessageNumbers(list), std::vector<uint16_t>{46601});
  const aMessage &warning = *list.firstMessage();
  EXPECT_EQ(warning.severity(), warningSeverity);
  EXPECT_EQ(list.formatMessage(warning, false),
            "aModuleSequence::insert Index - 1, but size is 0.  Inserting at the end.");
}

TEST_F(ModuleSequenceTest, FindsByRoleNameIgnoringCaseFirstMatch) {
  sequence.append(module("frontend"));
  sequence.append(module("WaveSynt"));
  sequence.append(module("wavesynt"));
  // A starting value that no search here yields, so the checks show that index was written. A
  // failed search sets it to the size, 3 below.
  uint16_t index = 99;
  EXPECT_TRUE(sequence.findModuleIndex("WAVESYNT", index));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(sequence.findModule("wavesynt"), sequence.moduleAt(1));
  EXPECT_FALSE(sequence.findModuleIndex("testpass", index)); // never the internal name
  EXPECT_EQ(index, 3);
  EXPECT_EQ(sequence.findModule("cataie"), nullptr);
}

// The sequence writes one line end first and one after each module, whose own print already ends
// its line; that makes the blank line between modules. An empty sequence leaves just the first
// line end.
TEST_F(ModuleSequenceTest, PrintShowsEachModuleOnItsOwnLine) {
  std::ostringstream empty;
  sequence.print(empty);
  EXPECT_EQ(empty.str(), "\n");
  sequence.append(module("frontend"));
  sequence.append(module("source"));
  std::ostringstream out;
  sequence.print(out);
  EXPECT_EQ(out.str(), "\nINTERNAL MODULE, ID: 0Name: frontend\n\nINTERNAL MODULE, ID: 1Name: source\n\n");
}

TEST_F(ModuleSequenceTest, ClearDeletesEveryDataBlock) {
  const int before = aTestModuleBlock::live;
  for (const char *name : {"a", "b", "c"}) {
    auto m = module(name);
    m->setDataBlock(new aTestModuleBlock);
    // The sequence takes ownership here, so the blocks now live until clear destroys the modules.
    sequence.append(std::move(m));
  }
  EXPECT_EQ(aTestModuleBlock::live, before + 3);
  sequence.clear();
  EXPECT_EQ(sequence.size(), 0u);
  EXPECT_EQ(aTestModuleBlock::live, before);
}

} // namespace
