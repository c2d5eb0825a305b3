#pragma once
// The voices of an e-mail reading: the speaker definitions of the system
// parameters file, kept in file order, walked as a bounded stack. Every move
// writes a speaker switch (engine escapes) into the module's output stream.

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class aMessageList;
class anVAVSystemParameters;

class anVAVSpeaker {
 public:
  explicit anVAVSpeaker(std::string speakerName) : name(std::move(speakerName)) {}

  std::string name;
  std::string gender;
  double top = 0;
  double ref = 0;
  double base = 0;
  double rate = 0;  // read from the file, not part of the switch
  double front = 0;
  double back = 0;
};

// The letter the engine's gender escape takes for a gender text: "f" for
// "f" or "female", "m" for "m" or "male" (any case); nullptr for any other
// text, which leaves the voice's gender as it is.
const char* GenderLetter(const std::string& gender);

class aListOfSpeakers {
 public:
  // outputHolder: the address of the module's output stream pointer; the
  // switch goes to whatever stream it holds when written.
  aListOfSpeakers(aMessageList* messages, std::ostream** outputHolder,
                  const anVAVSystemParameters* parameterTexts);
  virtual ~aListOfSpeakers();
  aListOfSpeakers(const aListOfSpeakers&) = delete;
  aListOfSpeakers& operator=(const aListOfSpeakers&) = delete;

  // Appends a speaker and makes it current; the new number of speakers.
  int32_t addSpeaker(const std::string& name);
  bool hasSpeakers() const { return !speakers.empty(); }
  void resetSpeakers();
  void pushSpeaker();
  void popSpeaker();
  void writeSwitch(const anVAVSpeaker& speaker);

  anVAVSpeaker* currentSpeaker = nullptr;
  int32_t nonTextCount = 0;

  size_t count() const { return speakers.size(); }
  const anVAVSpeaker& speaker(size_t index) const { return *speakers[index]; }

 private:
  aMessageList* messages;
  std::ostream** outputHolder;
  const anVAVSystemParameters* parameterTexts;
  std::vector<std::unique_ptr<anVAVSpeaker>> speakers;
  size_t speakerCursor = 0;
};
