// Channel values, speaker parameters and transcriptions.
#include <iomanip>
#include <limits>
#include <sstream>

#include "chanpack/channel_get_transcription_packet.h"
#include "chanpack/speaker_parameters_packet.h"
#include "channel_fixture.h"
#include "server/client_account.h"
#include "server/queue_bounds.h"

namespace {

struct aReply {
  uint16_t type = 0;
  uint16_t result = 0;
  uint16_t reference = 0;
  uint16_t moduleId = 0;
  std::string value;
};

class ChannelValueTest : public ChannelTest {
protected:
  void SetUp() override {
    ChannelTest::SetUp();
    channel = open("frontend testfrontend\nwavesynt testsynth\n");
    ASSERT_NE(channel, nullptr);
    serverMessages();
  }
  // Runs the channel's request and returns its one reply (type 0: none).
  aReply ask(aPacket *request) {
    channel->enqueuePacket(request);
    EXPECT_EQ(channel->processStep(), channelRequestAction);
    auto packets = output();
    EXPECT_LE(packets.size(), 1u);
    aReply reply;
    if (packets.empty())
      return reply;
    const auto &answer = static_cast<const aChannelReferencedPacket &>(*packets[0]);
    reply = {answer.getType(), answer.resultCode(), answer.referenceId(), answer.getModuleId(), ""};
    if (answer.getType() == 6)
      reply.value = static_cast<const aChannelValuePacket &>(answer).value();
    if (answer.getType() == 8)
      reply.value = static_cast<const aChannelTranscriptionPacket &>(answer).transcription();
    if (answer.getType() == 13) {
      EXPECT_EQ(static_cast<const aChannelNotifyPacket &>(answer).notificationId(), 1);
    }
    return reply;
  }
  aReply set(const std::string &name, const std::string &value, uint16_t id = 30) {
    return ask(new aChannelSetValuePacket(1, 0, id, name.c_str(), value.c_str(), static_cast<uint32_t>(value.size())));
  }
  aReply get(const std::string &name, uint16_t id = 31) {
    return ask(new aChannelGetValuePacket(1, 0, id, name.c_str()));
  }

  std::shared_ptr<aChannel> channel;
};

TEST_F(ChannelValueTest, SetAndGetNamedValues) {
  aReply stored = set("Foo", "bar", 50);
  EXPECT_EQ(stored.type, 13);
  EXPECT_EQ(stored.result, 0);
  EXPECT_EQ(stored.reference, 50);
  aReply foo = get("Foo", 51);
  EXPECT_EQ(foo.type, 6);
  EXPECT_EQ(foo.result, 0);
  EXPECT_EQ(foo.value, "bar");
  EXPECT_EQ(foo.reference, 51);
  EXPECT_EQ(get("QVOX_LANGUAGE_SUBDIR").value, "engusg");

  setenv("CHANNEL_TEST_ONLY_IN_ENVIRONMENT", "x", 1);
  for (const char *unknown : {"Nothing", "CHANNEL_TEST_ONLY_IN_ENVIRONMENT", "QVOX_ROOT"}) {
    aReply reply = get(unknown);
    EXPECT_EQ(reply.result, 1) << unknown;
    EXPECT_EQ(reply.value, "") << unknown;
  }
  unsetenv("CHANNEL_TEST_ONLY_IN_ENVIRONMENT");
  EXPECT_EQ(streamMessages(), std::vector<uint16_t>(3, 46304));

  // Paused: neither taken nor answered; both wait, in order, for the RESUME.
  channel->pause();
  channel->enqueuePacket(new aChannelSetValuePacket(1, 0, 60, "Quiet", "yes", 3));
  channel->enqueuePacket(new aChannelGetValuePacket(1, 0, 61, "Quiet"));
  EXPECT_EQ(channel->processStep(), noChannelAction);
  EXPECT_EQ(channel->variables().count("Quiet"), 0u);
  EXPECT_TRUE(output().empty());
  channel->resume();
  runUntilIdle(*channel);
  const auto replies = output();
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(static_cast<const aChannelReferencedPacket &>(*replies[0]).referenceId(), 60);
  EXPECT_EQ(static_cast<const aChannelValuePacket &>(*replies[1]).value(), "yes");
}

// The client's account holds what the client's own variables add, never
// less: a value the set-up file (or the engine) gave, made shorter, gives
// back nothing the account never took, so that opens, shrinks and closes
// cannot wear the account down below what the client holds.
TEST_F(ChannelValueTest, AShortenedValueTheClientNeverAddedGivesTheAccountNothing) {
  const aClientAccount &account = *server.clientAccount();
  const std::string given(100000, 'g');
  channel = open("Given = " + given + "\nfrontend testfrontend\nwavesynt testsynth\n");
  ASSERT_NE(channel, nullptr);
  ASSERT_EQ(channel->variables().at("Given"), given);
  const size_t opened = account.held();
  const struct {
    const char *name;
    std::string value;
    int64_t change; // of what the account holds
  } steps[] = {
      {"Given", "g", 0},                        // shorter than the set-up file's
      {"QVOX_LANGUAGE_SUBDIR", "", 0},          // shorter than the engine's
      {"QVOX_LANGUAGE_SUBDIR", "engusg", 0},
      {"Given", given, 0},                      // back to what the file gave
      {"Given", given + "gg", 2},               // past it: the client's own
      {"Own", "abc", int64_t{2 + 3 + 3 + channelVariableCost}},
      {"Own", "", int64_t{2 + 3 + channelVariableCost}},
      {"Given", "g", 0},
  };
  for (const auto &step : steps) {
    EXPECT_EQ(set(step.name, step.value).result, 0) << step.name;
    EXPECT_EQ(static_cast<int64_t>(account.held()) - static_cast<int64_t>(opened), step.change)
        << step.name << " set to " << step.value.size() << " bytes";
  }
  server.channels().closeAllChannels();
  EXPECT_EQ(account.held(), 0u);
}

TEST_F(ChannelValueTest, ValuesWithSideEffects) {
  const aTestFrontEndBlock &frontEnd = FrontEndBlock(*channel);
  const auto &synth = *static_cast<aTestSynthBlock *>(channel->synthesisModule()->dataBlock());
  aReply pitch = set("Pitch", "120.5");
  EXPECT_EQ(pitch.result, 0);
  EXPECT_EQ(pitch.moduleId, 0); // the front end is module 0
  EXPECT_EQ(frontEnd.referenceFrequency, 120.5f);
  EXPECT_EQ(set("Speed", "1.5").result, 0);
  EXPECT_EQ(frontEnd.speechRate, 1.5f);
  EXPECT_EQ(streamMessages(), std::vector<uint16_t>{});
  // Durations grow as a power of the rate: a slow rate beyond the bound is
  // clipped with a Warning, so one short sentence cannot need gigabytes.
  for (const char *slow : {"16", "63.99"}) {
    EXPECT_EQ(set("Speed", slow).result, 0) << slow;
    EXPECT_EQ(frontEnd.speechRate, maximumSpeechRate) << slow;
    EXPECT_EQ(streamMessages(), std::vector<uint16_t>{46139}) << slow;
  }
  EXPECT_EQ(set("Speed", "1.5").result, 0);
  aReply volume = set("Volume", "0.25");
  EXPECT_EQ(volume.result, 0);
  EXPECT_EQ(volume.moduleId, 1);
  EXPECT_EQ(synth.volume, 0.25f);
  // The synthesizer makes the rate it opened with (11,025 Hz): another
  // encoding at that rate is taken, another rate refused.
  const uint32_t opened = synth.audioFormat;
  const std::string eightBit = std::to_string(0x11200000u | (opened & 0xFFFFF));
  EXPECT_EQ(set("AudioFormat", eightBit).result, 0);
  EXPECT_EQ(synth.audioFormat, 0x11200000u | (opened & 0xFFFFF));
  EXPECT_EQ(channel->variables()["AudioFormat"], eightBit);
  EXPECT_EQ(streamMessages(), std::vector<uint16_t>{});
  for (const uint32_t rate : {1u, 8000u, (opened & 0xFFFFF) + 1}) {
    EXPECT_EQ(set("AudioFormat", std::to_string(0x12100000u | rate)).result, 1) << rate;
    EXPECT_EQ(streamMessages(), std::vector<uint16_t>{46145}) << rate;
  }
  EXPECT_EQ(synth.audioFormat, 0x11200000u | (opened & 0xFFFFF));

  // The channel refuses only what no module checks: a Pitch that is line
  // value 0. The rest is the modules' to check (the real front end's lines,
  // wavesynt's volume range); these test modules take anything.
  EXPECT_EQ(set("Pitch", "0.004").result, 1);
  EXPECT_EQ(set("Pitch", "0").result, 1);
  EXPECT_EQ(frontEnd.referenceFrequency, 120.5f);
  EXPECT_EQ(streamMessages(), std::vector<uint16_t>(2, 46135));
  EXPECT_EQ(set("Pitch", "700").result, 0);
  EXPECT_EQ(frontEnd.referenceFrequency, 700.0f);
  EXPECT_EQ(set("Volume", "9").result, 0);
  EXPECT_EQ(synth.volume, 9.0f);
  EXPECT_EQ(streamMessages(), std::vector<uint16_t>{});
  // A value the front end holds does not reach it again (a Pitch would
  // scale the lines again); the stored spelling stays.
  const size_t commands = frontEnd.commands.size();
  EXPECT_EQ(set("Pitch", "700.0").result, 0);
  EXPECT_EQ(frontEnd.commands.size(), commands + 1); // the question alone
  EXPECT_EQ(channel->variables()["Pitch"], "700");
  // One the front end no longer holds (speaker parameters, a text's escape
  // changed it) does, though the channel stored that number.
  const_cast<aTestFrontEndBlock &>(frontEnd).referenceFrequency = 90.0f;
  const_cast<aTestFrontEndBlock &>(frontEnd).speechRate = 1.0f;
  EXPECT_EQ(set("Pitch", "700.0").result, 0);
  EXPECT_EQ(frontEnd.referenceFrequency, 700.0f);
  EXPECT_EQ(set("Speed", "1.5").result, 0);
  EXPECT_EQ(frontEnd.speechRate, 1.5f);
  EXPECT_EQ(channel->variables()["Pitch"], "700");
  // Text that is no number: refused with a reply and one message each.
  for (const auto &[name, value] : std::vector<std::pair<std::string, std::string>>{
           {"Speed", "fast"}, {"Pitch", "1.2.3"}, {"Volume", "loud"}, {"AudioFormat", "0x1F40"}}) {
    aReply reply = set(name, value, 33);
    EXPECT_EQ(reply.type, 13) << name;
    EXPECT_EQ(reply.result, 1) << name;
    EXPECT_EQ(reply.reference, 33) << name;
  }
  EXPECT_EQ(frontEnd.speechRate, 1.5f);
  EXPECT_EQ(synth.audioFormat, 0x11200000u | (opened & 0xFFFFF));
  EXPECT_EQ(streamMessages(), std::vector<uint16_t>(4, 46136));
}

TEST_F(ChannelTest, VolumeWithoutControlEntry) {
  auto channel = open("wavesynt testnocontrol\n");
  ASSERT_EQ(channel, nullptr); // the audio format cannot be passed either
  auto quiet = open("frontend testfrontend\nsynth testpass\n");
  ASSERT_NE(quiet, nullptr);
  quiet->addModule("BEFORE synth wavesynt testnocontrol");
  serverMessages();
  quiet->enqueuePacket(new aChannelSetValuePacket(1, 0, 3, "Volume", "0.5", 3));
  EXPECT_EQ(quiet->processStep(), channelRequestAction);
  auto packets = output();
  ASSERT_EQ(types(packets), std::vector<uint16_t>{13});
  EXPECT_EQ(static_cast<const aChannelNotifyPacket &>(*packets[0]).resultCode(), 1);
  EXPECT_EQ(streamMessages(), std::vector<uint16_t>{46142});
}

// Where no module on the channel owns a value the channel checks it against
// the whole range; a Pitch an e-mail reader's speakers would override is
// refused; any finite Speed above the slowest rate is that rate.
TEST_F(ChannelTest, ValuesNoModuleTakesAreCheckedByTheChannel) {
  const struct {
    const char *modules, *name;
    std::string value;
    uint16_t result;
    std::vector<uint16_t> messages;
  } cases[] = {
      {"wavesynt testsynth\n", "Pitch", "700", 1, {46135}},
      {"wavesynt testsynth\n", "Pitch", "-5", 1, {46135}},
      {"wavesynt testsynth\n", "Pitch", "1e39", 1, {46135}},
      {"wavesynt testsynth\n", "Pitch", "639.99", 0, {46115}},
      {"wavesynt testsynth\n", "Pitch", "0.0049", 0, {46115}},
      {"wavesynt testsynth\n", "Speed", "1e300", 0, {46139, 46115}},
      {"frontend testfrontend\n", "AudioFormat", "1", 1, {46135}},
      {"frontend testfrontend\n", "AudioFormat", "303054464", 0, {46127}},
      {"frontend testfrontend\n", "AudioFormat", std::to_string(0x41203E80), 1, {46135}},
      {"frontend testfrontend\n", "AudioFormat", "303038464", 1, {46135}}, // rate 0
      {"frontend testfrontend\n", "Volume", "8.5", 1, {46135}},
      {"emupp testpass\nfrontend testfrontend\nwavesynt testsynth\n", "Pitch", "120", 1, {46146}},
      {"emupp testpass\nfrontend testfrontend\nwavesynt testsynth\n", "Speed", "2", 0, {}},
      {"frontend testfrontend\nwavesynt testsynth\n", "Speed", "4e38", 0, {46139}},
      {"frontend testfrontend\nwavesynt testsynth\n", "Speed", "1e300", 0, {46139}},
      {"frontend testfrontend\nwavesynt testsynth\n", "Speed", "4.0001", 0, {46139}},
  };
  uint16_t id = 40;
  for (const auto &row : cases) {
    const std::string what = std::string(row.modules) + row.name + " " + row.value;
    auto channel = open(row.modules);
    ASSERT_NE(channel, nullptr) << what;
    serverMessages();
    streamMessages();
    channel->enqueuePacket(
        new aChannelSetValuePacket(1, 0, ++id, row.name, row.value.c_str(), static_cast<uint32_t>(row.value.size())));
    EXPECT_EQ(channel->processStep(), channelRequestAction) << what;
    auto packets = output();
    ASSERT_EQ(types(packets), std::vector<uint16_t>{13}) << what;
    EXPECT_EQ(static_cast<const aChannelNotifyPacket &>(*packets[0]).resultCode(), row.result) << what;
    EXPECT_EQ(streamMessages(), row.messages) << what;
    EXPECT_EQ(channel->variables().count(row.name), row.result == 0 ? 1u : 0u) << what;
    const auto *frontEnd = channel->frontEnd();
    if (frontEnd != nullptr && std::string(row.name) == "Speed") {
      EXPECT_EQ(static_cast<const aTestFrontEndBlock *>(frontEnd->dataBlock())->speechRate,
                row.messages == std::vector<uint16_t>{46139} ? maximumSpeechRate : 2.0f)
          << what;
    }
    channel->close();
  }
}

TEST_F(ChannelValueTest, SpeakerParametersReachTheFrontEnd) {
  aSpeakerParameterBlock voice;
  voice.topLine = 215.0f;
  voice.referenceLine = 100.0f;
  voice.frontScaling = 1.5f;
  voice.speechRate = 1.25f;
  voice.genderCode = 3;
  EXPECT_EQ(ask(new aSpeakerParametersPacket(1, 0, 5, voice)).type, 0);
  const aTestFrontEndBlock &frontEnd = FrontEndBlock(*channel);
  EXPECT_EQ(frontEnd.voice.topLine, 22016);
  EXPECT_EQ(frontEnd.voice.referenceLine, 10240);
  EXPECT_EQ(frontEnd.voice.baseLine, 6656);
  EXPECT_EQ(frontEnd.voice.frontTractScaling, 1500);
  EXPECT_EQ(frontEnd.voice.gender, neutralVoice);
  EXPECT_EQ(frontEnd.speechRate, 1.25f);

  const size_t commands = frontEnd.commands.size();
  for (float topLine : {1000.0f, -3.0f}) {
    voice.topLine = topLine;
    ask(new aSpeakerParametersPacket(1, 0, 6, voice));
    EXPECT_EQ(frontEnd.commands.size(), commands); // refused before the front end is asked
  }
  EXPECT_EQ(frontEnd.voice.topLine, 22016);
  EXPECT_EQ(streamMessages(), (std::vector<uint16_t>{46134, 46134}));
}

// A block SETVALUE Speed or the voice would refuse is refused before the
// front end is asked anything: a refused block changes nothing. Its rate is
// compared with the fastest as the shortest spelling of its float, as a
// client writing "0.01" means it.
TEST_F(ChannelValueTest, ASpeakerBlockIsCheckedWholeBeforeTheFrontEndIsAsked) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const struct {
    float rate, frontScaling, backScaling;
    bool taken;
  } rows[] = {
      {-1.0f, 1, 1, false},    {0.0f, 1, 1, false},  {1e-30f, 1, 1, false},   {0.005f, 1, 1, false},
      {0.0099999f, 1, 1, false}, {nan, 1, 1, false}, {inf, 1, 1, false},      {-inf, 1, 1, false},
      {1.0f, 0.009f, 1, false}, {1.0f, 1, 25.001f, false}, {1.0f, 1, 66.0f, false},
      {0.01f, 1, 1, true},      {0.0100001f, 1, 1, true}, {1.0f, 0.0f, 25.0f, true}, {1.0f, 0.01f, 1, true},
  };
  const aTestFrontEndBlock &frontEnd = FrontEndBlock(*channel);
  for (const auto &row : rows) {
    aSpeakerParameterBlock voice;
    voice.topLine = 170.0f; // the front end's voice has 160 Hz
    voice.speechRate = row.rate;
    voice.frontScaling = row.frontScaling;
    voice.backScaling = row.backScaling;
    std::ostringstream shown;
    shown << std::setprecision(9) << "rate " << row.rate << ", scalings " << row.frontScaling << " " << row.backScaling;
    const std::string what = shown.str();
    const size_t commands = frontEnd.commands.size();
    const aVoice before = frontEnd.voice;
    EXPECT_EQ(ask(new aSpeakerParametersPacket(1, 0, 7, voice)).type, 0) << what; // no reply
    if (row.taken) {
      EXPECT_EQ(frontEnd.voice.topLine, 17408) << what;
      EXPECT_EQ(frontEnd.speechRate, row.rate) << what;
      EXPECT_EQ(streamMessages(), std::vector<uint16_t>{}) << what;
    } else {
      EXPECT_EQ(frontEnd.commands.size(), commands) << what;
      EXPECT_TRUE(frontEnd.voice == before) << what;
      EXPECT_EQ(streamMessages(), std::vector<uint16_t>{46134}) << what;
    }
    // Back to the voice the rows start from.
    ask(new aSpeakerParametersPacket(1, 0, 8, aSpeakerParameterBlock()));
    streamMessages();
  }
}

TEST_F(ChannelValueTest, TranscriptionThroughTheFrontEnd) {
  aReply reply = ask(new aChannelGetTranscriptionPacket(1, 0, 60, "two words", 9, byteTextEncoding, 1, 0));
  EXPECT_EQ(reply.type, 8);
  EXPECT_EQ(reply.result, 0);
  EXPECT_EQ(reply.reference, 60);
  EXPECT_EQ(reply.value, "ta ta");
  // An empty text gives an empty tree: result 1.
  aReply empty = ask(new aChannelGetTranscriptionPacket(1, 0, 61, "", 0, byteTextEncoding, 1, 0));
  EXPECT_EQ(empty.result, 1);
  EXPECT_EQ(streamMessages(), std::vector<uint16_t>{46112});
  // Nothing reaches the client otherwise: the output holds only the replies.
  EXPECT_EQ(channel->referenceId(), 0);
}

TEST_F(ChannelTest, TranscriptionWithoutAWorkingFrontEndIsRefused) {
  // No front end, and one that makes no tree: result 1 and the reason.
  const struct {
    const char *content;
    uint16_t message;
  } cases[] = {{"source testpass\n", 46137}, {"frontend testpass\n", 46111}};
  for (const auto &c : cases) {
    auto channel = open(c.content);
    ASSERT_NE(channel, nullptr);
    channel->enqueuePacket(new aChannelGetTranscriptionPacket(channel->channelId(), 0, 17, "x", 1, 2, 1, 0));
    EXPECT_EQ(channel->processStep(), channelRequestAction);
    auto packets = output();
    ASSERT_EQ(types(packets), std::vector<uint16_t>{8}) << c.content;
    const auto &reply = static_cast<const aChannelTranscriptionPacket &>(*packets[0]);
    EXPECT_EQ(reply.resultCode(), 1);
    EXPECT_EQ(reply.referenceId(), 17);
    EXPECT_EQ(reply.transcription(), "");
    server.channels().closeChannel(channel->channelId());
    EXPECT_EQ(streamMessages(), std::vector<uint16_t>{c.message}) << c.content;
  }
}

// An inventory whose symbols have Worldbet texts and whose stress and
// syllable marks are defined.
aPhonemeInventory *MakeWorldbetInventory() {
  aPhonemeDefinitionFileResult result;
  const uint16_t unicode[4] = {0x251, 0, 0, 0};
  const auto add = [&](char symbol, const char *worldbet, std::initializer_list<aPhonemeFeature> features) {
    aPhonemeFeatureSet set;
    for (aPhonemeFeature feature : features)
      set.insert(feature);
    result.definitions[static_cast<unsigned char>(symbol)] = std::make_unique<aPhonemeDefinition>(
        0, 1.0f, 80, set, true, "", symbol, worldbet != nullptr ? unicode : nullptr, worldbet);
    ++result.phonemeDefinitions;
  };
  add('*', "#", {isSilence});
  add('a', "A", {isVowel, isSonorant});
  add('t', "th", {isConsonant, isStop});
  add('k', nullptr, {isConsonant, isStop});
  result.primaryStressSymbol = '1';
  result.secondaryStressSymbol = '2';
  result.syllabificationSymbol = '.';
  result.language = "test";
  return new aPhonemeInventory(aString("worldbet.phondef"), result);
}

TEST(WriteTranscriptionTest, EncodingsAndMarks) {
  aTTSTree tree(100, MakeWorldbetInventory(), maleVoice);
  aTreeBuilder builder(tree);
  builder.minorPhrase({"ta", "at"});
  auto *first = static_cast<aPhoneme *>(tree.phonemeLevel().first());
  first->stressLevelField = primaryStress;
  static_cast<aPhoneme *>(first->nextNode())->stressLevelField = secondaryStress;
  struct aCase {
    uint16_t encoding;
    uint32_t mask;
    const char *text;
    bool written;
  };
  const aCase cases[] = {
      {1, 0, "ta at", true},       {3, 0, "th/A A/th", true}, {3, 2, "1th/A A/th", true},
      {3, 6, "1th/2A A/th", true}, {1, 8, "ta at", true},     {2, 0, "", false},
      {2, 2, "1", true},           {4, 0, "", false},
  };
  for (const aCase &c : cases) {
    std::string text = "old";
    EXPECT_EQ(writeTranscription(tree, c.encoding, c.mask, text), c.written) << c.encoding << " " << c.mask;
    EXPECT_EQ(text, c.text) << c.encoding << " " << c.mask;
  }
  // Nothing written: the cause names what the request asked for, never an
  // empty tree.
  const struct {
    uint16_t encoding;
    uint32_t mask;
    const char *cause;
  } empty[] = {
      {2, 0,
       "character encoding 2 (Unicode) writes the marks of the transcribe mask only, and the mask asked for none the "
       "tree holds"},
      {0, 0, "character encoding 0 is none the engine writes; it takes 1 (one-byte symbols), 3 (Worldbet) or 2 (marks only)"},
      {65535, 8,
       "character encoding 65535 is none the engine writes; it takes 1 (one-byte symbols), 3 (Worldbet) or 2 (marks "
       "only)"},
  };
  for (const auto &c : empty) {
    std::string text, cause;
    EXPECT_FALSE(writeTranscription(tree, c.encoding, c.mask, text, &cause)) << c.encoding;
    EXPECT_EQ(cause, c.cause) << c.encoding;
  }
  // A symbol without a Worldbet or Unicode text ends the writing; the cause
  // names it.
  aTTSTree other(100, MakeWorldbetInventory(), maleVoice);
  aTreeBuilder(other).minorPhrase({"tk"});
  static_cast<aPhoneme *>(other.phonemeLevel().last())->stressLevelField = primaryStress;
  std::string text, cause;
  EXPECT_FALSE(writeTranscription(other, 3, 0, text, &cause));
  EXPECT_EQ(cause, "the symbol \"k\" has no Worldbet transcription (message 28203)");
  EXPECT_FALSE(writeTranscription(other, 2, 2, text, &cause));
  EXPECT_EQ(cause, "the symbol \"k\" has no Unicode transcription (message 28202)");
  cause.clear();
  EXPECT_TRUE(writeTranscription(other, 1, 0, text, &cause));
  EXPECT_EQ(text, "tk");
  EXPECT_EQ(cause, "") << "a transcription written has no cause";
}

TEST(EngineControlCommandNameTest, Table) {
  EXPECT_EQ(engineControlCommandName(0), "ECC_InvalidCommand");
  EXPECT_EQ(engineControlCommandName(10), "ECC_GetStartingVoice");
  EXPECT_EQ(engineControlCommandName(20), "ECC_SetVolume");
}

} // namespace
