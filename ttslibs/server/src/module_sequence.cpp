/*
 * Owns an ordered list of modules and keeps each module's id equal to its zero-based position.
 * Insertion and removal both renumber, so an id holds only until the next change. The setup tree
 * pointer is merely borrowed from a module's data block, and is dropped whenever its owner may be
 * going away.
 */
#include "server/module_sequence.h"

#include "cppbase/images.h"
#include "cppbase/message.h"
#include "cppbase/message_list.h"
#include "cppbase/text_functions.h"

aModuleSequence::aModuleSequence(aMessageSink messageSink) : messageSinkField(messageSink) {}

aModuleSequence::~aModuleSequence() { clear(); }

aModule *aModuleSequence::moduleAt(uint16_t index) const {
  return index < modulesField.size() ? modulesField[index].get() : nullptr;
}

// Names match without regard to case, and the first match wins. On failure the index is set to the
// size, one past the last module.
bool aModuleSequence::findModuleIndex(const std::string &name, uint16_t &index) const {
  for (size_t i = 0; i < modulesField.size(); ++i) {
    if (CompareIgnoringCase(modulesField[i]->name().c_str(), name.c_str()) == 0) {
      index = static_cast<uint16_t>(i);
      return true;
    }
  }
  index = static_cast<uint16_t>(modulesField.size());
  return false;
}

aModule *aModuleSequence::findModule(const std::string &name) const {
  uint16_t index = 0;
  return findModuleIndex(name, index) ? modulesField[index].get() : nullptr;
}

bool aModuleSequence::append(std::unique_ptr<aModule> module) {
  return insert(static_cast<uint16_t>(modulesField.size()), std::move(module));
}

// Takes ownership even when it refuses: a module turned away by a full sequence is destroyed on
// return. An index past the end is only warned about, so 5 with three modules inserts at 3.
bool aModuleSequence::insert(uint16_t index, std::unique_ptr<aModule> module) {
  if (!module || modulesField.size() >= maximumModuleCount)
    return false;
  size_t at = index;
  if (at > modulesField.size()) {
    post(aMessage(46601, warningSeverity, "aModuleSequence::insert Index - %(1), but size is %(2).  Inserting at the end.",
                  TTS_HERE, UnsignedImage(index), UnsignedImage(static_cast<uint32_t>(modulesField.size()))));
    at = modulesField.size();
  }
  modulesField.insert(modulesField.begin() + static_cast<std::ptrdiff_t>(at), std::move(module));
  renumber();
  return true;
}

bool aModuleSequence::remove(uint16_t index) {
  if (index >= modulesField.size())
    return false;
  // The setup tree belongs to some module's data block: after a removal it
  // may be gone, so later setups see none.
  if (modulesField[index]->dataBlock() != nullptr)
    setupTreeField = nullptr;
  modulesField.erase(modulesField.begin() + index);
  renumber();
  return true;
}

void aModuleSequence::renumber() {
  for (size_t i = 0; i < modulesField.size(); ++i)
    modulesField[i]->setModuleId(static_cast<uint16_t>(i));
}

// Each slot is reset in turn because the vector's own clear promises no order of destruction.
// Slots already reset stay null until the loop ends, so a module's destructor must not search the
// sequence by name.
void aModuleSequence::clear() {
  // Deleted in sequence order, each with its data block.
  for (std::unique_ptr<aModule> &module : modulesField)
    module.reset();
  modulesField.clear();
  setupTreeField = nullptr;
}

void aModuleSequence::print(std::ostream &stream) const {
  stream << '\n' << std::flush;
  for (const std::unique_ptr<aModule> &module : modulesField) {
    module->print(stream);
    stream << '\n' << std::flush;
  }
}

void aModuleSequence::post(const aMessage &message) const {
  if (aMessageList *list = messageList())
    list->addMessage(message);
}
