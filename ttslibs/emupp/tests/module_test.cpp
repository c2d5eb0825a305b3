// The module entry, the data block's shared machines and its thread.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <set>
#include <sstream>
#include <thread>

#include "chanpack/channel_text_packet.h"
#include "chanpack/module_step_control.h"
#include "cppbase/exception.h"
#include "emupp/email_message.h"
#include "emupp/fsm_matcher.h"
#include "emupp_fixture.h"
#include "escaped_mails.h"
#include "fsm/cfsmrind.h"
#include "oslayer/os_thread.h"

namespace {

TEST(EmuppCountWords, Table) {
  const std::pair<const char*, uint32_t> cases[] = {
      {"a b", 2}, {"a b ", 3}, {" a", 0}, {"", 0}, {"a\r b", 2}, {"a\tb\nc", 3}, {"\n\n", 0}};
  for (const auto& [text, count] : cases) EXPECT_EQ(CountWords(text), count) << '"' << text << '"';
}

// Escapes that no word follows end no packet: the English front end would
// warn about each and drop it.
TEST(EmuppTrailingEscapes, Table) {
  const struct {
    const char* text;
    const char* kept;
    const char* taken;
  } cases[] = {
      {"words \\!sf300\n", "words ", "\\!sf300\n"},
      {"a \\!sf300 \n\\!br \\!uSf \n", "a ", "\\!sf300 \n\\!br \\!uSf \n"},
      {"\\!sf300", "", "\\!sf300"},
      {"a \\!sf300 b\n", "a \\!sf300 b\n", ""},
      {"a\\!sf300\n", "a\\!sf300\n", ""},
      {"plain text \n", "plain text \n", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(TakeTrailingEscapes(text), c.taken) << c.text;
    EXPECT_EQ(text, c.kept) << c.text;
  }
}

using EmuppModuleEntry = anEmuppFolder;

std::unique_ptr<aChannelTextPacket> TextPacket(const std::string& text, aMessageList* messages,
                                               uint16_t reference = 41) {
  auto packet = std::make_unique<aChannelTextPacket>(1, 2, 3, 0, text.data(),
                                                     static_cast<uint32_t>(text.size()),
                                                     byteTextEncoding, messages);
  packet->setReferenceId(reference);
  return packet;
}

// The switch to the fixture's one speaker.
constexpr const char* switchToOne = "\\!br \\!uSf \\!{!T0 \\!{!R0 \\!{!B0 \\!uF0 \\!uB0 \n";

TEST_F(EmuppModuleEntry, RewritesTextPackets) {
  auto block = Block();
  ASSERT_NE(block, nullptr);
  aMessageList packetMessages;
  auto packet = TextPacket("From: me\r\n* one\n", &packetMessages);
  EXPECT_EQ(EMUPPModule(block.get(), packet.get()), packet.get());
  // The voice switch, then the list (the header line is no text to read).
  EXPECT_EQ(packet->text(), std::string(switchToOne) + "\n- one \n");
  EXPECT_EQ(packet->referenceId(), 41);
  EXPECT_EQ(block->pendingMessages(), 0u);
  // An empty text with nothing pending gives an empty text.
  auto empty = TextPacket("", &packetMessages, 9);
  EXPECT_EQ(EMUPPModule(block.get(), empty.get()), empty.get());
  EXPECT_EQ(empty->text(), "");
  EXPECT_EQ(NumbersOf(packetMessages), std::vector<uint16_t>{});
  // Other packets are not handed on; control commands are never answered.
  EXPECT_EQ(EMUPPModule(block.get(), &information), nullptr);
  EXPECT_EQ(EMUPPControl(block.get(), nullptr), nullptr);
}

// A channel's control that asks the step to stop after some questions.
class aStopAfter : public aModuleStepControl {
 public:
  explicit aStopAfter(int answers) : leftField(answers) {}
  bool stopRequested() const override { return --leftField < 0; }
  bool takesAudio() override { return false; }
  bool handOnAudio(std::unique_ptr<aWaveSyntPacket>&) override { return false; }

 private:
  mutable int leftField;
};

// A discard while a long header is read ends the step with nothing made and
// nothing pending; the next text is read as usual.
TEST_F(EmuppModuleEntry, AStopRequestEndsTheStepEarly) {
  auto block = Block();
  ASSERT_NE(block, nullptr);
  std::string mail = "From: a@b.c\nSubject: s";
  for (int i = 0; i < 50000; ++i) mail += "\n x";
  mail += "\n\nbody\n";
  for (int answers : {0, 1, 5}) {
    aMessageList packetMessages;
    auto packet = TextPacket(mail, &packetMessages);
    aStopAfter control(answers);
    packet->setStepControl(&control);
    EXPECT_EQ(EMUPPModule(block.get(), packet.get()), packet.get());
    EXPECT_EQ(packet->text(), "") << answers;
    EXPECT_EQ(block->pendingMessages(), 0u) << answers;
    EXPECT_EQ(block->carriedEscapes(), "") << answers;
  }
  aMessageList packetMessages;
  auto next = TextPacket("* one\n", &packetMessages);
  EMUPPModule(block.get(), next.get());
  EXPECT_NE(next->text().find("- one"), std::string::npos) << next->text();
}

// A bookmark that ends a message still marks its end, in one packet or
// over several; the other escapes no word follows go.
TEST_F(EmuppModuleEntry, ABookmarkEndingAMessageStaysWithIt) {
  const std::string mail = "hi there\n> quoted words\n\nback again \\!Mw7\n";
  for (const char* minWords : {"100", "1"}) {
    auto block = Block({"-minwords", minWords});
    ASSERT_NE(block, nullptr);
    aMessageList packetMessages;
    auto first = TextPacket(mail, &packetMessages);
    EMUPPModule(block.get(), first.get());
    std::string all = first->text();
    for (int call = 0; call < 100 && block->pendingMessages() > 0; ++call) {
      auto next = TextPacket("", &packetMessages);
      EMUPPModule(block.get(), next.get());
      all += next->text();
    }
    const std::string end = "again \\!Mw7 ";
    ASSERT_GE(all.size(), end.size()) << minWords;
    EXPECT_EQ(all.substr(all.size() - end.size()), end) << minWords << ": " << all;
  }
}

// Packets of one message, however it is split, end on words: the escapes
// that would end one begin the next, and the last packet's go with it.
TEST_F(EmuppModuleEntry, NoPacketEndsInAnEscape) {
  const std::string mail = "hi there\n> quoted words\n> more\n\nback again\n> last quote\n";
  auto whole = Block();
  ASSERT_NE(whole, nullptr);
  aMessageList packetMessages;
  auto once = TextPacket(mail, &packetMessages);
  EMUPPModule(whole.get(), once.get());
  std::string expected = once->text();
  EXPECT_EQ(TakeTrailingEscapes(expected), "");
  whole.reset();  // one block per thread

  auto split = Block({"-minwords", "1"});
  ASSERT_NE(split, nullptr);
  std::string all;
  auto first = TextPacket(mail, &packetMessages);
  EMUPPModule(split.get(), first.get());
  std::vector<std::string> texts = {first->text()};
  for (int call = 0; call < 100 && split->pendingMessages() > 0; ++call) {
    auto next = TextPacket("", &packetMessages);
    EMUPPModule(split.get(), next.get());
    texts.push_back(next->text());
  }
  EXPECT_GT(texts.size(), 2u) << ::testing::PrintToString(NumbersOf(packetMessages)) << AllText(packetMessages);
  for (const std::string& text : texts) {
    std::string copy = text;
    EXPECT_EQ(TakeTrailingEscapes(copy), "") << text;
    all += text;
  }
  EXPECT_EQ(all, expected);
  EXPECT_EQ(split->carriedEscapes(), "");
}

// What the module hands the front end for a message, every packet of it.
std::string Rendered(anVAVPreProcessorDataBlock& block, const std::string& mail) {
  aMessageList packetMessages;
  auto packet = TextPacket(mail, &packetMessages);
  EMUPPModule(&block, packet.get());
  std::string all = packet->text();
  for (int call = 0; call < 1000 && block.pendingMessages() > 0; ++call) {
    auto next = TextPacket("", &packetMessages);
    EMUPPModule(&block, next.get());
    all += next->text();
  }
  return all;
}

// The words of a text that hold a backslash.
std::set<std::string> EscapeWords(const std::string& text) {
  std::set<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;)
    if (word.find('\\') != std::string::npos) words.insert(word);
  return words;
}

// Every escape and control tag form of the front ends, in every place a
// message holds text, and all of them at once: what the module hands on
// holds no escape but those it writes for the same message with the forms
// written as words (its speaker switches and silences, the client's
// bookmark).
TEST_F(EmuppModuleEntry, NoEscapeReachesTheFrontEndButItsOwn) {
  auto block = Block();
  ASSERT_NE(block, nullptr);
  std::vector<std::string> forms(std::begin(escapeForms), std::end(escapeForms));
  forms.push_back(EveryForm());
  for (const std::string& form : forms) {
    const auto mails = MailsAround(form), witnesses = MailsAround(AsWords(form));
    for (size_t place = 0; place < mails.size(); ++place) {
      const std::string made = Rendered(*block, mails[place].second);
      const std::set<std::string> own = EscapeWords(Rendered(*block, witnesses[place].second));
      for (const std::string& word : EscapeWords(made))
        EXPECT_EQ(own.count(word), 1u) << form << " in " << mails[place].first << ": " << word << " in\n" << made;
    }
  }
  EXPECT_EQ(block->pendingMessages(), 0u);
}

TEST_F(EmuppModuleEntry, InputAndOutputFiles) {
  WriteFile(folder / "in.txt", std::string("from file\n\0ignored", 19));
  auto block = Block({"-file", path("in.txt"), "-o", path("out.txt")});
  ASSERT_NE(block, nullptr);
  aMessageList packetMessages;
  auto first = TextPacket("own text\n", &packetMessages);
  EMUPPModule(block.get(), first.get());
  EXPECT_EQ(first->text(), std::string(switchToOne) + "from file \n");
  auto second = TextPacket("second\n", &packetMessages);
  EMUPPModule(block.get(), second.get());
  EXPECT_EQ(second->text(), std::string(switchToOne) + "second \n");
  std::ifstream out(path("out.txt"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(out), {}),
            std::string(switchToOne) + "from file \n" + switchToOne + "second \n");

  // An input file gone by the first packet stays named and is tried again.
  auto gone = Block({"-file", path("in.txt")});
  ASSERT_NE(gone, nullptr);
  std::filesystem::remove(folder / "in.txt");
  auto packet = TextPacket("x\n", &packetMessages);
  EXPECT_EQ(EMUPPModule(gone.get(), packet.get()), nullptr);
  EXPECT_EQ(NumbersOf(packetMessages), std::vector<uint16_t>{35311});
  EXPECT_EQ(gone->getInputFileName(), path("in.txt").c_str());
}

// A pipe in place of the input file, at set-up or by the first packet, is
// refused at once by name (15106), never waited on: a read that waited
// would hold the channel, and an in-line channel the whole engine. Should
// one wait, a writer comes after ten seconds and the test fails.
TEST_F(EmuppModuleEntry, AnInputFileThatIsAPipeIsRefusedByNameAtOnce) {
  const std::string pipe = path("in.pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  struct aLateWriter {
    std::string pipe;
    std::atomic<bool> done{false};
    std::thread thread{[this] {
      const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!done && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      for (; !done; std::this_thread::sleep_for(std::chrono::milliseconds(50)))
        for (const std::string& name : {pipe, pipe.substr(0, pipe.rfind('/')) + "/in.txt"})
          if (const int fd = ::open(name.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) ::close(fd);
    }};
    ~aLateWriter() {
      done = true;
      thread.join();
    }
  } writer{pipe};
  const auto started = std::chrono::steady_clock::now();
  messages.clear();
  // The set-up raises the refusal; the module sequence reports it.
  std::unique_ptr<anVAVPreProcessorDataBlock> taken;
  try {
    taken = Block({"-file", pipe});
  } catch (const anException& failure) {
    failure.report(messages);
  }
  EXPECT_EQ(taken, nullptr) << "a pipe at set-up was taken";
  EXPECT_NE(TextOf(messages, 15106).find(pipe), std::string::npos) << "a pipe at set-up is not refused by name";

  WriteFile(folder / "in.txt", "from file\n");
  messages.clear();
  auto block = Block({"-file", path("in.txt")});
  ASSERT_NE(block, nullptr);
  std::filesystem::remove(folder / "in.txt");
  ASSERT_EQ(::mkfifo(path("in.txt").c_str(), 0600), 0);
  aMessageList packetMessages;
  auto packet = TextPacket("x\n", &packetMessages);
  EXPECT_EQ(EMUPPModule(block.get(), packet.get()), nullptr);
  EXPECT_EQ(NumbersOf(packetMessages), (std::vector<uint16_t>{15106, 35313}));
  EXPECT_NE(TextOf(packetMessages, 15106).find(path("in.txt")), std::string::npos);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << "a read waited on a pipe";
}

TEST_F(EmuppModuleEntry, MachinesAreSharedByCanonicalPath) {
  auto first = Block();
  ASSERT_NE(first, nullptr);
  // A relative form of the same folder shares every machine.
  const std::filesystem::path relative =
      std::filesystem::relative(folder / "rules", std::filesystem::current_path());
  std::unique_ptr<aModuleParameterBlock> made(RunSetup({"-fsmbase", relative.string(), "-dictdir",
                                                     path("dict"), "-params", path("params.txt")}));
  auto* second = dynamic_cast<anVAVPreProcessorDataBlock*>(made.get());
  ASSERT_NE(second, nullptr);
  for (size_t slot : {1, 2, 16}) {
    ASSERT_NE(first->machine(slot), nullptr);
    EXPECT_EQ(first->machine(slot), second->machine(slot));
  }
  for (size_t slot : {3, 4, 5, 6, 7, 8, 10, 12, 13, 14, 15}) {
    ASSERT_NE(first->matcher(slot), nullptr);
    EXPECT_EQ(first->matcher(slot)->machine(), second->matcher(slot)->machine());
  }
  for (size_t slot : {9, 11}) EXPECT_EQ(first->matcher(slot), nullptr);
  // A folder differing only in case holds other files.
  std::filesystem::create_directories(folder / "RULES");
  WriteRules(folder / "RULES", AmericanEnglish);
  std::unique_ptr<aModuleParameterBlock> other(RunSetup({"-fsmbase", path("RULES"), "-dictdir",
                                                      path("dict"), "-params", path("params.txt")}));
  auto* third = dynamic_cast<anVAVPreProcessorDataBlock*>(other.get());
  ASSERT_NE(third, nullptr);
  EXPECT_NE(first->machine(1), third->machine(1));
  EXPECT_NE(first->reference(1).resourceName(), third->reference(1).resourceName());
}

TEST_F(EmuppModuleEntry, BlockServesOneThread) {
  // The cached machines come from a folder of their own: a machine is shared
  // by its path, loaded the way its first user asked.
  std::filesystem::create_directories(folder / "cached");
  WriteRules(folder / "cached", AmericanEnglish);
  for (bool cache : {false, true}) {
    SCOPED_TRACE(cache);
    std::unique_ptr<aModuleParameterBlock> made(
        RunSetup({"-fsmbase", path(cache ? "cached" : "rules"), "-dictdir", path("dict"), "-params",
               path("params.txt"), cache ? "-cache" : "-v"}));
    auto* block = dynamic_cast<anVAVPreProcessorDataBlock*>(made.get());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->threadId(), 0u);
    EXPECT_EQ(RiFSMPerThreadArcListArray(block->machine(1)) == nullptr, cache);
    std::string output;
    uint16_t reference = 5;
    bool done = false;
    EXPECT_TRUE(block->vavParse("", output, reference, done));
    EXPECT_TRUE(done);
    EXPECT_EQ(block->threadId(), CurrentThreadId());
    uint16_t otherThread = 0;
    std::thread([&] {
      try {
        block->vavParse("text\n", output, reference, done);
      } catch (const anException& failure) {
        aMessageList list;
        failure.report(list);
        otherThread = list.firstMessage() != nullptr ? list.firstMessage()->messageNumber() : 1;
      }
    }).join();
    EXPECT_EQ(otherThread, 35401);
    EXPECT_EQ(block->pendingMessages(), 0u);
  }
}

TEST_F(EmuppModuleEntry, CachingBlockSharingPerThreadMachinesRegistersItsThread) {
  auto first = Block();
  auto cached = Block({"-cache"});
  ASSERT_NE(first, nullptr);
  ASSERT_NE(cached, nullptr);
  FSM* machine = cached->machine(1);
  ASSERT_NE(RiFSMPerThreadArcListArray(machine), nullptr);  // loaded by the first block
  std::thread([&] {
    std::string output;
    uint16_t reference = 0;
    bool done = false;
    EXPECT_TRUE(cached->vavParse("", output, reference, done));
    FSMStatus status{nullptr, 0, 0};
    const FSMArc* arcs = nullptr;
    EXPECT_NO_THROW(machine->cls->arcs(machine, 0, &arcs, &status));
    cached.reset();  // gives the thread's lists back
  }).join();
}

TEST_F(EmuppModuleEntry, PendingMessagesGoWithTheBlock) {
  // Without a parameters file nothing is written, but messages are still
  // stepped through: the first is done by the second call.
  anVAVPreProcessorDataBlock block(&messages, path("rules").c_str(), path("dict").c_str(),
                                   path("params.txt").c_str(), aString(), AmericanEnglish, true,
                                   false, false, false, false, 100);
  std::string output = "old";
  uint16_t reference = 1;
  bool done = false;
  EXPECT_TRUE(block.vavParse("one\n", output, reference, done));
  reference = 2;
  EXPECT_TRUE(block.vavParse("lost\n-~-~\ntwo\n", output, reference, done));
  EXPECT_FALSE(block.vavParse("x\n-~-~\ny\n-~-~\n", output, reference, done));
  EXPECT_EQ(block.pendingMessages(), 1u);
  EXPECT_EQ(output, "");
  EXPECT_TRUE(done);
  for (uint16_t n : {35101, 35403, 35405, 35408, 35409}) EXPECT_TRUE(Has(messages, n)) << n;
}

}  // namespace

namespace {

TEST(EmuppRuleFiles, NamesPerLanguage) {
  const std::pair<aLanguage, const char*> cases[] = {
      {AmericanEnglish, "lengusg.emailonly.rfs"}, {BritishEnglish, "lenggbr.emailonly.rfs"},
      {CanadianFrench, "lfracaq.emailonly.rfs"},  {CastilianSpanish, "lesless.emailonly.rfs"},
      {ContinentalFrench, "lfrafrs.emailonly.rfs"}, {German, "ldeudes.emailonly.rfs"},
      {Italian, "litaits.emailonly.rfs"},         {MexicanSpanish, "leslmxm.emailonly.rfs"},
      {Japanese, "lengusg.emailonly.rfs"},        {UnspecifiedLanguage, "lengusg.emailonly.rfs"}};
  for (const auto& [language, name] : cases) EXPECT_EQ(RuleFileName(language, "emailonly"), name);
  EXPECT_STREQ(signatureRuleNames[7], "blankline");
  EXPECT_STREQ(signatureRuleNames[31], "tipspace");
  EXPECT_STREQ(signatureRuleNames[33], "familyfirst");
  EXPECT_STREQ(dataBlockRuleNames[13], "language");
}

TEST(EmuppTraces, LoadingAndScanningReport) {
  aMessageList messages;
  aRegionContext context;
  context.messages = &messages;
  context.traceFlag = 1;
  anEMAILMessage message(context, aMessageResources{});
  std::istringstream input("From: a\n");  // a header block needs no grammar
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(message.initialParse(input, true), 1);
  EXPECT_TRUE(message.initialScan());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Inside scan...msg = From: a\n");
  EXPECT_EQ(NumbersOf(messages), (std::vector<uint16_t>{35708, 35701}));
}

}  // namespace
