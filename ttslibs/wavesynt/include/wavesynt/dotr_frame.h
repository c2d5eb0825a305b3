#pragma once
// Synthesis frame records: the byte stream that concatenation writes and the
// wave synthesizer reads. Every record is the marker 0x8000, a type word and
// data words (46 bytes in version 1, 52 in version 2), all 16-bit words in
// the writer's byte order; a use-residual record is followed by its
// residual words and a text bookmark's record by its text bytes.
//
// aDotRFrame holds one record laid out as in the stream, with views to fill
// and read it: one per data type and one for command records.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

#include "wavesynt/sample_conversion.h"

// The settings of one frame stream, shared by the frames that refer to it.
class aDotRFrameCommonInfo {
 public:
  enum _aVersion : int32_t { version1 = 1, version2 = 2 };
  // 46 for version 1, 52 for version 2; any other version throws
  // std::runtime_error("invalid version").
  static uint32_t frameSizeForVersion(int32_t version);

  float scale16384 = 16384.0f;
  float scale1638 = 1638.4f;
  float scale163 = 163.84f;  // the writer's factor for voice-source commands
  // Just below 1/16384, 1/1638.4 and 1/163.84.
  float inverse16384 = std::bit_cast<float>(0x387FFFF1u);
  float inverse1638 = std::bit_cast<float>(0x3A1FFFF6u);
  float inverse163 = std::bit_cast<float>(0x3BC7FFF4u);
  // The version 2 open quotient, spectral tilt and aspiration words.
  float openQuotientScale = 0.01f;
  float spectralTiltScale = 0.01f;
  float aspirationScale = 0.01f;
  uint8_t flag = 0;  // cleared by a reset command, otherwise not read
  // The stream's words are in the host's byte order.
  bool sameByteOrder = true;
  int32_t version = version1;
  int32_t recordSize = 46;
  // Set by commands 2 and 6 to 9.
  float samplingRate = 0.0f;
  float openQuotient = 0.0f;
  float spectralTilt = 0.0f;
  float aspiration = 0.0f;
  float damping = 0.0f;
};

// Command codes of command records, and how many argument words each takes.
enum aFrameCommand : uint16_t {
  endCommand = 0,
  resetCommand = 1,
  samplingRateCommand = 2,
  filterOrderCommand = 3,
  intervalCommand = 4,
  noOperationCommand = 5,
  openQuotientCommand = 6,
  spectralTiltCommand = 7,
  aspirationCommand = 8,
  dampingCommand = 9,
  outputEncodingCommand = 10,
  versionCommand = 11,
  storedSettingCommand = 12,
  recordSizeCommand = 13,
  numberBookMarkCommand = 14,
  typedBookMarkCommand = 15
};
constexpr uint16_t frameCommandCount = 16;
// 0, 1, 2 or 5; 0 for a word that is no code.
uint16_t CommandArgumentCount(int32_t code);

using aCommandArguments = std::array<uint16_t, 5>;

template <class F>
class aFrameInterface {
 public:
  virtual ~aFrameInterface() = default;
  virtual F& frame() = 0;
};

template <class F>
class aDataFrameInterface : public aFrameInterface<F> {
 public:
  virtual void setPitch(int16_t value) = 0;
  virtual int16_t pitch() const = 0;
  virtual void setPhoneme(uint8_t symbol) = 0;
  virtual uint8_t phoneme() const = 0;
  virtual void setPhonemeNumber(int16_t value) = 0;
  virtual int16_t phonemeNumber() const = 0;
  virtual void setLength(uint16_t value) = 0;
  virtual uint16_t length() const = 0;
  virtual void setCoefficient(unsigned index, int16_t value) = 0;
  virtual int16_t coefficient(unsigned index) const = 0;
  virtual void setGain(int16_t value) = 0;
  virtual int16_t gain() const = 0;
  virtual void setOpenQuotient(float value) = 0;
  virtual float openQuotient() const = 0;
  virtual void setSpectralTilt(float value) = 0;
  virtual float spectralTilt() const = 0;
  virtual void setAspiration(float value) = 0;
  virtual float aspiration() const = 0;
  // The address of data word index (0 .. 23).
  virtual uint16_t* dataWord(unsigned index) = 0;
};

template <class F>
class aCommandFrameInterface : public aFrameInterface<F> {
 public:
  virtual int32_t nextCommand(aCommandArguments& arguments) = 0;
  virtual int32_t currentCommand() const = 0;
  virtual uint16_t commandArguments(aCommandArguments& arguments) const = 0;
  virtual void clear() = 0;
  virtual bool appendCommand(uint16_t code, const aCommandArguments& arguments) = 0;
  virtual uint16_t position() const = 0;
  virtual bool hasRoomFor(uint16_t code) const = 0;
};

class aDotRFrame {
 public:
  static constexpr uint16_t markerValue = 0x8000;
  enum aFrameType : uint16_t {
    invalidFrameType = 0,
    unvoicedFrameType = 1,
    useResidualFrameType = 2,
    voicedFrameType = 3,
    commandFrameType = 0x8000
  };
  static constexpr unsigned dataWordCount = 24;
  static constexpr unsigned recordWordCount = 2 + dataWordCount;  // marker, type, data
  static constexpr unsigned residualWordCount = 1024;
  // Marker, type, 24 data words and the residual words: a record size
  // command may not reach beyond this.
  static constexpr unsigned storageBytes = 4 + 2 * dataWordCount + 2 * residualWordCount;
  static constexpr unsigned firstCommandPosition = 2;
  static constexpr unsigned lastCommandPosition = recordWordCount - 1;

  class aBaseDataFrameInterface : public aDataFrameInterface<aDotRFrame> {
   public:
    explicit aBaseDataFrameInterface(aDotRFrame& owner) : ownerField(owner) {}
    aDotRFrame& frame() override { return ownerField; }
    void setPitch(int16_t value) override { set(0, value); }
    int16_t pitch() const override { return signedWord(0); }
    void setPhoneme(uint8_t symbol) override { set(1, symbol); }
    uint8_t phoneme() const override { return static_cast<uint8_t>(word(1)); }
    void setPhonemeNumber(int16_t value) override { set(2, value); }
    int16_t phonemeNumber() const override { return signedWord(2); }
    void setLength(uint16_t value) override { set(3, value); }
    uint16_t length() const override { return word(3); }
    void setCoefficient(unsigned index, int16_t value) override { set(4 + (index & 15), value); }
    int16_t coefficient(unsigned index) const override { return signedWord(4 + (index & 15)); }
    void setGain(int16_t value) override { set(20, value); }
    int16_t gain() const override { return signedWord(20); }
    void setOpenQuotient(float value) override { set(21, TruncatedSample(value)); }
    float openQuotient() const override { return signedWord(21); }
    void setSpectralTilt(float value) override { set(22, TruncatedSample(value)); }
    float spectralTilt() const override { return signedWord(22); }
    void setAspiration(float value) override { set(23, TruncatedSample(value)); }
    float aspiration() const override { return signedWord(23); }
    uint16_t* dataWord(unsigned index) override { return &ownerField.wordsField[2 + index % dataWordCount]; }

   protected:
    uint16_t word(unsigned index) const { return ownerField.wordsField[2 + index]; }
    int16_t signedWord(unsigned index) const { return static_cast<int16_t>(word(index)); }
    void set(unsigned index, int32_t value) {
      ownerField.wordsField[2 + index] = static_cast<uint16_t>(value);
    }

    aDotRFrame& ownerField;
  };

  class aUnvoicedFrame final : public aBaseDataFrameInterface {
    using aBaseDataFrameInterface::aBaseDataFrameInterface;
  };
  class aVoicedFrame final : public aBaseDataFrameInterface {
    using aBaseDataFrameInterface::aBaseDataFrameInterface;
  };

  class aUseResidualFrame final : public aBaseDataFrameInterface {
   public:
    using aBaseDataFrameInterface::aBaseDataFrameInterface;
    void setResidual(unsigned index, int16_t value) {
      ownerField.residualWords()[index % residualWordCount] = static_cast<uint16_t>(value);
    }
    int16_t residual(unsigned index) const {
      return static_cast<int16_t>(ownerField.residualWords()[index % residualWordCount]);
    }
    // length() words (at most 1024) in the stream's byte order; stops at
    // the end of the stream. False when not all of them arrived.
    bool readResidual(std::istream& stream);
    // length() words (at most 1024) in the stream's byte order.
    bool writeResidual(std::ostream& stream);
  };

  // The command view keeps the record word index of the current code: 2 is
  // data word 0, 25 data word 23.
  class aCommandFrame final : public aCommandFrameInterface<aDotRFrame> {
   public:
    explicit aCommandFrame(aDotRFrame& owner) : ownerField(owner) {}
    aDotRFrame& frame() override { return ownerField; }
    // Moves past the current code and its arguments and returns the code
    // now under the position (0 past word 25, -2 for a word outside
    // 0..15), with its arguments in the buffer. -2 stays -2 without moving.
    int32_t nextCommand(aCommandArguments& arguments) override;
    // The code at the position (0 past word 25), -2 when outside 0..15.
    int32_t currentCommand() const override;
    // The current code's arguments (words past 25 read as 0); their number.
    uint16_t commandArguments(aCommandArguments& arguments) const override;
    // Position 2, data words zeroed.
    void clear() override;
    // The code and its arguments at the position; false, and nothing
    // written, when they do not fit.
    bool appendCommand(uint16_t code, const aCommandArguments& arguments) override;
    uint16_t position() const override { return positionField; }
    void setPosition(uint16_t position) { positionField = position; }
    // The code's last argument lies at or before word 25.
    bool hasRoomFor(uint16_t code) const override;

   private:
    aDotRFrame& ownerField;
    uint16_t positionField = firstCommandPosition;
  };

  // Marker, type and data words 0, command position 2, text empty.
  explicit aDotRFrame(aDotRFrameCommonInfo& info);
  aDotRFrame(const aDotRFrame&) = delete;
  aDotRFrame& operator=(const aDotRFrame&) = delete;

  aDotRFrameCommonInfo& commonInfo() { return *infoField; }
  const aDotRFrameCommonInfo& commonInfo() const { return *infoField; }

  uint16_t markerWord() const { return wordsField[0]; }
  void setMarkerWord(uint16_t word) { wordsField[0] = word; }
  uint16_t typeWord() const { return wordsField[1]; }
  void setTypeWord(uint16_t word) { wordsField[1] = word; }

  // The word when it is 1, 2, 3 or 0x8000, else 0.
  static uint16_t checkFrameType(uint16_t word);
  // The view of the requested type when the type word is valid and equals
  // it; else null.
  aFrameInterface<aDotRFrame>* frameInterface(uint16_t requestedType);
  aDataFrameInterface<aDotRFrame>* dataInterface(uint16_t requestedType);
  aUseResidualFrame* useResidualInterface();
  aCommandFrame* commandInterface();
  // Marker 0x8000 and a valid type word.
  bool isValidRecord() const;

  // The record from the marker on, then the residual words: storageBytes bytes.
  uint16_t* words() { return wordsField.data(); }
  const uint16_t* words() const { return wordsField.data(); }
  uint16_t* residualWords() { return wordsField.data() + recordWordCount; }
  const uint16_t* residualWords() const { return wordsField.data() + recordWordCount; }

  std::string& text() { return textField; }

 private:
  aDotRFrameCommonInfo* infoField;
  std::array<uint16_t, recordWordCount + residualWordCount> wordsField{};
  std::string textField;
  aUnvoicedFrame unvoicedField{*this};
  aUseResidualFrame useResidualField{*this};
  aVoicedFrame voicedField{*this};
  aCommandFrame commandField{*this};
};

// Reads one record of the common info's size (never more than the frame's
// storage) in its byte order, then a use-residual record's residual words.
// True when the record is usable: complete, valid, and with a residual
// length of at most 1024 (a longer one is not read).
bool ReadFrameRecord(std::istream& stream, aDotRFrame& frame);
// Writes one record of the common info's size in its byte order, then a
// use-residual record's residual words. False when the stream failed.
bool WriteFrameRecord(std::ostream& stream, aDotRFrame& frame);
// Looks at the stream's first byte without taking it: the first byte of the
// marker 0x8000 as this host stores it (0x00 here) means the stream is in
// host order; any other byte, or an empty stream, means swapped words.
bool StreamHasHostByteOrder(std::istream& stream);
