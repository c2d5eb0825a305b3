// A compiled net as a machine of the finite-state library and its file.

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "emuppdata/rule_compiler.h"
#include "fsm/fsm.h"
#include "fsm/fsmalgorithms.h"
#include "fsm/fsmbasic.h"

namespace {

// The class-table number of the basic class in a machine file's header.
constexpr int32_t basicClassFileId = 2;

// Frees the message the library may have attached, on every way out of the function that holds it.
struct aStatusHolder {
  FSMStatus status{nullptr, 0, 0};
  ~aStatusHolder() { std::free(status.message); }
};

struct aFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

FSM* RuleNetMachine(const aRuleNet& net, FSMStatus* status) {
  bool transducer = false;
  // One arc that writes something other than it reads makes the whole machine a transducer. If all
  // labels are equal, an acceptor is enough.
  for (const aRuleArc& a : net.arcs) transducer = transducer || a.in != a.out;
  FSM* fsm = FSMNew(transducer ? FSMTrans : FSMAccep, &FSMBasicClass, status);
  if (fsm == nullptr) return nullptr;
  if (net.states > 0) fsm->cls->addstates(fsm, net.states, status);
  // The arcs come in building order, but setarcs() takes all arcs of one state at once, so they
  // are first grouped by their starting state.
  std::vector<std::vector<FSMArc>> rows(static_cast<size_t>(net.states));
  for (const aRuleArc& a : net.arcs) rows[static_cast<size_t>(a.from)].push_back({a.in, a.out, a.cost, a.to});
  for (int32_t s = 0; s < net.states; ++s) {
    const auto& row = rows[static_cast<size_t>(s)];
    if (!row.empty()) fsm->cls->setarcs(fsm, s, row.data(), static_cast<int32_t>(row.size()), status);
  }
  if (net.states > 0) {
    fsm->cls->setstart(fsm, 0, status);
    fsm->cls->setfinal(fsm, net.final, 0.0f, status);
  }
  // Epsilon removal (in place) also trims states that lead nowhere.
  return FSMRmEpsilon(fsm, 1, status);
}

bool WriteRuleMachine(const aRuleNet& net, const std::string& path) {
  aStatusHolder holder;
  FSM* fsm = RuleNetMachine(net, &holder.status);
  if (fsm == nullptr) return false;
  bool written = false;
  {
    std::unique_ptr<std::FILE, aFileCloser> file(std::fopen(path.c_str(), "wb"));
    if (file) {
      // The file starts with a four-byte mark and the class number; the class's own writer adds
      // the rest.
      std::fwrite("FSM\n", 1, 4, file.get());
      FSMWriteInt(file.get(), basicClassFileId);
      fsm->cls->write(file.get(), fsm, &holder.status);
      written = std::ferror(file.get()) == 0;
    }
  }
  // Reached whether or not the file could be opened, so the machine is released either way.
  FSMFree(fsm, &holder.status);
  return written;
}
