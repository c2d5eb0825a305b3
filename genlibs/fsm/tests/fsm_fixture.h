// Small machines for the tests, built through the class methods.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "fsm/fsm.h"
#include "fsm/fsmbasic.h"

// A status record that frees its message.
struct aStatus : FSMStatus {
  aStatus() : FSMStatus{nullptr, 0, 0} {}
  ~aStatus() { std::free(message); }
  aStatus(const aStatus&) = delete;
  aStatus& operator=(const aStatus&) = delete;
  std::string text() const { return message != nullptr ? message : ""; }
};

struct anArcSpec {
  int32_t from;
  int32_t ilabel;
  int32_t olabel;
  float cost;
  int32_t to;
};

constexpr float notFinal = std::numeric_limits<float>::infinity();

// A "basic" machine of n states with the given arcs; finals lists (state, cost).
inline FSM* MakeBasic(int32_t type, int32_t n, std::initializer_list<anArcSpec> arcs,
                      std::initializer_list<std::pair<int32_t, float>> finals, int32_t start, FSMStatus* status) {
  FSM* fsm = FSMNew(type, &FSMBasicClass, status);
  if (n > 0) fsm->cls->addstates(fsm, n, status);
  for (const anArcSpec& a : arcs) {
    const FSMArc arc{a.ilabel, a.olabel, a.cost, a.to};
    fsm->cls->addarcs(fsm, a.from, &arc, 1, status);
  }
  for (const auto& [state, cost] : finals) fsm->cls->setfinal(fsm, state, cost, status);
  fsm->cls->setstart(fsm, start, status);
  return fsm;
}

inline std::vector<FSMArc> ArcsOf(FSM* fsm, int32_t state, FSMStatus* status) {
  const FSMArc* arcs = nullptr;
  const int32_t count = fsm->cls->arcs(fsm, state, &arcs, status);
  return std::vector<FSMArc>(arcs, arcs + count);
}

inline bool operator==(const FSMArc& a, const FSMArc& b) {
  return a.ilabel == b.ilabel && a.olabel == b.olabel && a.cost == b.cost && a.nextstate == b.nextstate;
}

// A class that stores like "basic" but cannot tell its number of states, as
// a lazily computed machine: its states are found by exploring.
inline const FSMClass* UncountedClass() {
  static const FSMClass cls = [] {
    FSMClass c = FSMBasicClass;
    c.name = "uncounted";
    c.numstates = FSMDefaultNumStates;
    c.capabilities = 0;  // completed from the slots
    return c;
  }();
  return &cls;
}

// A copy of a basic machine presented through another class record.
inline FSM* AsClass(FSM* basic, const FSMClass* cls) {
  basic->cls = cls;
  return basic;
}

// A file of the test's own in the temporary folder, removed at the end.
class aTempFile {
 public:
  explicit aTempFile(const std::string& name)
      : pathField(std::string(std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp") + "/" + name + "_" +
                  std::to_string(::getpid()) + "_" + std::to_string(reinterpret_cast<uintptr_t>(this))) {}
  ~aTempFile() { std::remove(pathField.c_str()); }
  aTempFile(const aTempFile&) = delete;
  aTempFile& operator=(const aTempFile&) = delete;
  const std::string& write(const std::vector<unsigned char>& bytes) const {
    std::FILE* file = std::fopen(pathField.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return pathField;
  }
  std::vector<unsigned char> read() const {
    std::vector<unsigned char> bytes;
    std::FILE* file = std::fopen(pathField.c_str(), "rb");
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(file);
    return bytes;
  }
  const std::string& path() const { return pathField; }

 private:
  std::string pathField;
};

// Writes a machine as a text-headed file of the given format id.
inline void WriteMachine(const aTempFile& file, FSM* fsm, int32_t id, FSMStatus* status) {
  std::FILE* out = std::fopen(file.path().c_str(), "wb");
  std::fwrite("FSM\n", 1, 4, out);
  FSMWriteInt(out, id);
  fsm->cls->write(out, fsm, status);
  std::fclose(out);
}
