// Frame stream playback: reading records, decoding commands and bookmarks,
// and synthesizing each data record toward its successor.

#include "wavesynt/wave_synthesizer.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "chanpack/package_layout.h"
#include "wavesynt/audio_format.h"

// Turns a stream of frame records into a queue of samples and writes that queue out once, when run
// ends. Each pass of run reads one record: command records go to decodeCommands, whose effects
// land in infoField, settingsField and the bookmark list, and the others go to synthesizeFrame.
// Synthesis needs two neighbouring records, so two states take turns as current and next, and
// output lags one record behind input. Bookmark positions are computed from the queue's length, so
// the queue must stay whole until the run is over. Setting stopField ends the loops in run,
// decodeCommands and readAhead.
aWaveSynthesizer::aWaveSynthesizer(aBookMarkList& bookMarks, float& pitchCarry)
    : bookMarksField(bookMarks), pitchCarryField(pitchCarry), frameField(infoField) {
  // Both states point at one settings object, so a filter order changed by a command takes effect
  // at the next load without being handed over.
  for (aWSFrame& state : statesField) state.settings = &settingsField;
}

bool aWaveSynthesizer::run(std::istream& input, std::ostream& output) {
  inputField = &input;
  stopField = false;
  const std::streamoff start = input.tellg();
  if (start >= 0 && input.seekg(0, std::ios::end)) {
    inputEndField = input.tellg();
    input.seekg(start);
  } else {
    // A failed seek leaves the fail bit set, and peek would then report the end at once. Clearing
    // it lets an input that cannot seek be played, with -1 marking its size as unknown.
    input.clear();
    inputEndField = -1;
  }
  infoField.sameByteOrder = StreamHasHostByteOrder(input);
  try {
    while (!stopField && input.peek() != std::istream::traits_type::eof()) {
      if (!readFrameRecord()) break;
      if (frameField.typeWord() == aDotRFrame::commandFrameType)
        decodeCommands(frameField.commandInterface());
      else
        synthesizeFrame();
    }
  } catch (...) {
    // What was synthesized before the failure still goes out.
    WriteSynthesizedSamples(output, *this);
    inputField = nullptr;
    throw;
  }
  // Stopping with input still unread gives false, although the samples made so far are written all
  // the same.
  const bool reachedEnd = input.peek() == std::istream::traits_type::eof();
  WriteSynthesizedSamples(output, *this);
  inputField = nullptr;
  return reachedEnd && output.good();
}

bool aWaveSynthesizer::readFrameRecord() {
  return inputField != nullptr && ReadFrameRecord(*inputField, frameField);
}

uint64_t aWaveSynthesizer::bytesLeft() {
  if (inputField == nullptr) return 0;
  const std::streamoff at = inputField->tellg();
  // With the size unknown the answer is the largest value, so a length check against it passes and
  // the count actually read has to decide.
  if (inputEndField < 0 || at < 0) return std::numeric_limits<uint64_t>::max();
  return at < inputEndField ? static_cast<uint64_t>(inputEndField - at) : 0;
}

uint32_t aWaveSynthesizer::bytePosition() const {
  // Counts in bytes of the encoding in force now: 1000 queued samples give 2000 with a two-byte
  // encoding and 1000 with a one-byte one.
  return static_cast<uint32_t>(samples().size() * BytesPerSample(outputEncoding()));
}

// ---------------------------------------------------------------------------
// Commands

bool aWaveSynthesizer::decodeCommands(aDotRFrame::aCommandFrame* view) {
  if (view == nullptr) return false;
  aCommandArguments arguments{};
  view->commandArguments(arguments);
  int32_t code = view->currentCommand();
  // The first command is applied before any end code is looked at. Each nextCommand call refills
  // the same arguments array, so a command must be applied before the next one is fetched.
  while (!stopField) {
    applyCommand(code, arguments);
    code = view->nextCommand(arguments);
    if (code == endCommand || code == -2) break;
  }
  view->clear();
  return true;
}

void aWaveSynthesizer::applyCommand(int32_t code, const aCommandArguments& arguments) {
  const uint16_t word = arguments[0];
  const auto signedWord = static_cast<int16_t>(word);
  switch (code) {
    case resetCommand:
      // Makes the next data record start afresh in synthesizeFrame instead of being interpolated
      // from the one before the reset.
      startedField = false;
      infoField.flag = 0;
      break;
    case samplingRateCommand:
      infoField.samplingRate = signedWord;
      break;
    case filterOrderCommand:
      // Orders outside the filter's 16 stages are ignored.
      if (word >= 1 && word <= aSynthesisSettings::maximumFilterOrder) settingsField.filterOrder = word;
      break;
    case intervalCommand:
      settingsField.interpolationInterval = word;
      break;
    case openQuotientCommand:
      infoField.openQuotient = signedWord * infoField.inverse16384;
      break;
    case spectralTiltCommand:
      infoField.spectralTilt = signedWord * infoField.inverse16384;
      break;
    case aspirationCommand:
      infoField.aspiration = signedWord * infoField.inverse16384 * 0.33f;
      break;
    case dampingCommand:
      // A word of 16384 stands for 1.0 and -8192 for -0.5. The value goes into the settings as
      // well, replacing the damping given from outside.
      infoField.damping = static_cast<float>(signedWord / 16384.0);
      settingsField.damping = infoField.damping;
      break;
    case outputEncodingCommand: {
      const auto format = static_cast<anAudioFormat>(static_cast<int32_t>(signedWord));
      setOutputEncoding(IsValidAudioFormat(format) ? OutputEncoding(format) : linear16Encoding);
      break;
    }
    case versionCommand:
      // This sets the record size anew, so a record size command has an effect only when it comes
      // after the version command.
      infoField.recordSize = static_cast<int32_t>(aDotRFrameCommonInfo::frameSizeForVersion(signedWord));
      infoField.version = signedWord;
      break;
    case storedSettingCommand:
      storedSettingField = signedWord;
      break;
    case recordSizeCommand: {
      // A size below the version's own frame is ignored, since such a record would lack part of
      // the frame.
      const auto own = static_cast<int32_t>(aDotRFrameCommonInfo::frameSizeForVersion(
          infoField.version == aDotRFrameCommonInfo::version2 ? 2 : 1));
      // Never beyond the frame's storage.
      if (word >= own && word <= aDotRFrame::storageBytes) infoField.recordSize = word;
      break;
    }
    case numberBookMarkCommand:
      addNumberBookMark(arguments);
      break;
    case typedBookMarkCommand:
      addTypedBookMark(arguments);
      break;
    default:
      break;
  }
}

void aWaveSynthesizer::appendBookMark(aBookMarkElement element) {
  if (element.type() == invalidBookMark) return;
  // The position is where the next sample will go. As a record is rendered only when its successor
  // arrives, a bookmark standing after a data record gets the place where that record's own
  // samples begin.
  bookMarksField.push_back(std::make_unique<aBookMarkStreamPoint>(bytePosition(), std::move(element)));
}

bool aWaveSynthesizer::addNumberBookMark(const aCommandArguments& arguments) {
  // The high half comes first: words 1 and 2 give 0x00010002, which is 65538.
  appendBookMark(aBookMarkElement((static_cast<uint32_t>(arguments[0]) << 16) | arguments[1]));
  return true;
}

bool aWaveSynthesizer::addTypedBookMark(const aCommandArguments& arguments) {
  const uint32_t kind = (static_cast<uint32_t>(arguments[0]) << 16) | arguments[1];
  const uint32_t value = (static_cast<uint32_t>(arguments[2]) << 16) | arguments[3];
  switch (kind) {
    case userNumberBookMark:
      appendBookMark(aBookMarkElement(value));
      return true;
    case userTextBookMark: {
      // A length the input cannot hold would misplace every later record.
      if (value > maximumShortTextDataLength || value > bytesLeft() || inputField == nullptr) {
        stopField = true;
        return false;
      }
      std::string text(value, '\0');
      inputField->read(text.data(), static_cast<std::streamsize>(value));
      if (static_cast<uint32_t>(inputField->gcount()) != value) {
        stopField = true;
        return false;
      }
      // All the bytes are consumed so that the next record starts in the right place, but the text
      // ends at its first NUL: four bytes "ab", NUL, "d" give "ab". Without a NUL, find returns
      // npos and the size wins.
      text.resize(std::min<std::size_t>(text.find('\0'), text.size()));
      appendBookMark(aBookMarkElement(std::move(text)));
      return true;
    }
    case phonemeBookMark:
      appendBookMark(aBookMarkElement(value, static_cast<uint8_t>(arguments[4])));
      return true;
    default:
      if (!IsInternalBookMarkKind(kind)) return false;
      appendBookMark(aBookMarkElement(static_cast<aBookMarkType>(kind), value));
      return true;
  }
}

// ---------------------------------------------------------------------------
// Synthesis

void aWaveSynthesizer::readAhead() {
  // Reading the next record overwrites the frame's words. If no further record follows, the held
  // copy is put back, and the first record then serves as its own successor.
  std::array<uint16_t, aDotRFrame::storageBytes / 2> held;
  std::copy(frameField.words(), frameField.words() + held.size(), held.begin());
  while (!stopField) {
    if (!readFrameRecord()) {
      std::copy(held.begin(), held.end(), frameField.words());
      stopField = true;
      return;
    }
    if (frameField.typeWord() != aDotRFrame::commandFrameType) return;
    decodeCommands(frameField.commandInterface());
  }
}

uint32_t aWaveSynthesizer::synthesizeFrame() {
  if (!startedField) {
    restart();
    currentField = 0;
    statesField[0].load(frameField, infoField, pitchCarryField);
    setCurrentGain(statesField[0].amplitude + settingsField.gainOffset);
    startedField = true;
    readAhead();
  }
  aWSFrame& current = statesField[currentField];
  aWSFrame& next = statesField[1 - currentField];
  next.load(frameField, infoField, pitchCarryField);
  const uint16_t n = frameLength(current);
  // The two addToExcess calls together add count minus the recorded length. With a length of 100,
  // n of 96 and a count of 98 they add -4 and then 2, leaving -2. The operands are promoted to
  // int, so the differences may be negative.
  addToExcess(n - current.length);
  checkNoiseRoom(n);
  setInterpolation(n);
  setTargets(current, next);
  uint16_t count = 0;
  switch (current.type) {
    case aDotRFrame::unvoicedFrameType:
      count = synthesizeUnvoiced(current, n);
      break;
    case aDotRFrame::useResidualFrameType:
      count = synthesizeResidual(current, next, n);
      break;
    case aDotRFrame::voicedFrameType:
      count = synthesizeVoiced(current, next, n);
      break;
    default:
      break;
  }
  addToExcess(count - n);
  // The successor becomes the current state and the old one is the slot the next record loads
  // into. The gain follows it, so the next frame starts where this one was heading.
  currentField = 1 - currentField;
  setCurrentGain(nextGain());
  return count * BytesPerSample(outputEncoding());
}
