// Reading a channel set-up file into a module sequence.
#include <cerrno>
#include <new>
#include <sstream>
#include <string>

#include <sys/stat.h>

#include "chanpack/information_packet.h"
#include "cppbase/data_file.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/message.h"
#include "cppbase/message_list.h"
#include "cppbase/text_functions.h"
#include "cppbase/value_image.h"
#include "oslayer/process.h"
#include "oslayer/regular_file.h"
#include "server/internal_module_registry.h"
#include "server/module_sequence.h"

namespace {

const std::string blanks = " \t";
const std::string moduleSubdirVariable = "QVOX_MODULE_SUBDIR";
const std::string byteOrderMark = "\xEF\xBB\xBF";

// Why a set-up file could not be read, from the open's errno (0 when what
// opened was no regular file).
std::string WhyNotReadable(const std::string &name, int error) {
  if (name.empty())
    return "no file is named";
  switch (error) {
  case ENOENT:
  case ENOTDIR: return "it does not exist";
  case EACCES:
  case EPERM: return "it may not be read (permission denied)";
  case ELOOP: return "its name is a loop of links";
  case ENAMETOOLONG: return "its name is too long";
  default: break;
  }
  struct stat status{};
  if (::stat(name.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
    return std::string("it is ") + IrregularFileKind(status.st_mode) + ", not a regular file";
  return error != 0 ? SystemErrorText(error) : "it is not a regular file";
}

void dropLineEnd(std::string &line) {
  if (!line.empty() && line.back() == '\r')
    line.pop_back();
}

} // namespace

void aModuleSequence::postThrownLine() {
  if (thrownLineField)
    post(*thrownLineField);
  thrownLineField.reset();
}

bool aModuleSequence::loadChannelInitializationFile(const char *fileName, aChannelVariables &variables,
                                                    bool production) {
  try {
    thrownLineField.reset();
    defaultSetupVariables(production);
    const std::string name = fileName != nullptr ? fileName : "";
    // A client may name any file: its messages show the name quoted.
    const std::string shown = FileNameImage(name);
    // Only a regular file: a FIFO, a device or the engine's own input would
    // block the server loop or never end.
    std::string content;
    errno = 0;
    const aFileReadOutcome outcome = ReadRegularFile(name, maximumSetupFileSize, content);
    const int error = errno;
    if (outcome == fileTooLarge) {
      post(aMessage(46509, errorSeverity,
                    "aModuleSequence::loadChannelInitializationFile: %(1) is larger than %(2) bytes", TTS_HERE, shown,
                    std::to_string(maximumSetupFileSize)));
      return false;
    }
    if (outcome != fileRead) {
      post(aMessage(46507, errorSeverity, "aModuleSequence::loadChannelInitializationFile: %(1)", TTS_HERE, shown));
      // Out of descriptors or memory the file is not missing: the reason.
      if (IsResourceShortage(error))
        post(aMessage(46709, errorSeverity, "aModuleSequence::loadChannelInitializationFile: %(1) could not be read: %(2)",
                      TTS_HERE, shown, SystemErrorText(error)));
      else
        post(aMessage(46519, errorSeverity, "The set-up file %(1) cannot be read: %(2)", TTS_HERE, shown,
                      WhyNotReadable(name, error)));
      return false;
    }
    // No module's output file may be the set-up file itself.
    NoteFileTheEngineReads(aString(name));
    std::istringstream stream(std::move(content));
    bool accepted = readChannelInitializationLines(stream, variables, shown);
    if (!accepted)
      clear();
    return accepted;
  } catch (const anException &failure) {
    // The module's own numbered message says what went wrong; it comes first.
    clear();
    post(failure.message());
    postThrownLine();
    post(aMessage(46508, errorSeverity, "aModuleSequence::loadChannelInitializationFile caught unexpected exception",
                  TTS_HERE));
    return false;
  } catch (...) {
    clear();
    postThrownLine();
    post(aMessage(46508, errorSeverity, "aModuleSequence::loadChannelInitializationFile caught unexpected exception",
                  TTS_HERE));
    return false;
  }
}

bool aModuleSequence::readChannelInitializationLines(std::istream &stream, aChannelVariables &variables,
                                                     const std::string &fileName) {
  struct aPlaceForgetter {
    std::string &place;
    ~aPlaceForgetter() { place.clear(); }
  } forgetPlace{readingAtField};
  aModulePlan plan;
  if (!planModuleLines(stream, variables, fileName, plan)) {
    // The variable lines read before the refused line are read as ever.
    for (const aPlannedModule &planned : plan)
      if (planned.variable)
        variables[planned.role] = planned.rest;
    return false;
  }
  // The whole file is read before any module is made, so that a check of
  // the plan (the voice's rate) comes before any module's setup.
  if (planCheckField && !planCheckField(plan))
    return false;
  // Line by line as planned: a refused module line leaves the variable
  // lines after it unread.
  for (const aPlannedModule &planned : plan) {
    if (planned.variable) {
      variables[planned.role] = planned.rest;
      continue;
    }
    if (stopRequestField && stopRequestField()) {
      post(aMessage(46512, errorSeverity,
                    "aModuleSequence::loadChannelInitializationFile: the engine is ending; %(1) was not read "
                    "past line %(2)",
                    TTS_HERE, fileName, std::to_string(planned.lineNumber)));
      return false;
    }
    // As each module line leaves it when read: the folder variable emptied.
    variables.try_emplace(moduleSubdirVariable);
    readingAtField = planned.place;
    if (!parseModule(planned.role, planned.rest, static_cast<uint16_t>(size())))
      return false;
  }
  return true;
}

bool aModuleSequence::planModuleLines(std::istream &stream, aChannelVariables variables, const std::string &fileName,
                                      aModulePlan &plan) {
  std::string line;
  size_t expandedBytes = 0;
  for (uint32_t lineNumber = 1; std::getline(stream, line); ++lineNumber) {
    if (line.size() > maximumSetupLineLength) {
      post(aMessage(46510, errorSeverity,
                    "aModuleSequence::loadChannelInitializationFile: line %(2) of %(1) is longer than %(3) bytes",
                    TTS_HERE, fileName, std::to_string(lineNumber), std::to_string(maximumSetupLineLength)));
      return false;
    }
    // A NUL is no text: it would end names and arguments early.
    if (line.find('\0') != std::string::npos) {
      post(aMessage(46511, errorSeverity,
                    "aModuleSequence::loadChannelInitializationFile: line %(2) of %(1) holds the bad character %(3)",
                    TTS_HERE, fileName, std::to_string(lineNumber), CharacterImage('\0')));
      return false;
    }
    dropLineEnd(line);
    // A byte-order mark before the first line is no part of it.
    if (lineNumber == 1 && line.compare(0, byteOrderMark.size(), byteOrderMark) == 0)
      line.erase(0, byteOrderMark.size());
    TrimLeading(line, blanks);
    // A file that is no set-up file (a client may name any file) is named
    // in the messages with the line's number, never quoted.
    const std::string place = "line " + std::to_string(lineNumber) + (fileName.empty() ? "" : " of " + fileName);
    // A stray CR (a line "\r\r\n") is as blank as a blank.
    if (line.find_first_not_of(" \t\r") == std::string::npos || line[0] == '#')
      continue;
    const std::string lineName = NextToken(line, blanks);
    TrimLeading(line, blanks);
    std::string rest = line;
    // "NAME=value" would be read as a module line no module makes.
    if (lineName.find('=') != std::string::npos) {
      post(aMessage(46591, errorSeverity,
                    "aModuleSequence::loadChannelInitializationFile: line %(2) of %(1) is a variable line without "
                    "a blank before its =",
                    TTS_HERE, fileName, std::to_string(lineNumber)));
      return false;
    }
    std::string fault;
    bool grew = false;
    const auto refuseExpansion = [&] {
      // A loop of references, or a text only too long: each its own number.
      if (grew)
        post(aMessage(46518, errorSeverity,
                      "aModuleSequence::loadChannelInitializationFile: line %(2) of %(1) is refused: %(3)", TTS_HERE,
                      fileName, std::to_string(lineNumber), fault));
      else
        post(aMessage(46581, errorSeverity,
                      "aModuleSequence::loadChannelInitializationFile: line %(2) of %(1) cannot be read: %(3)",
                      TTS_HERE, fileName, std::to_string(lineNumber), fault));
      return false;
    };
    // What the file's lines make, all kept at once: bounded in all.
    const auto refuseTotal = [&](size_t made) {
      expandedBytes += made;
      if (expandedBytes <= maximumExpandedSetupBytes)
        return false;
      post(aMessage(46518, errorSeverity,
                    "aModuleSequence::loadChannelInitializationFile: line %(2) of %(1) is refused: its variables make "
                    "more than %(3) bytes in all lines up to it",
                    TTS_HERE, fileName, std::to_string(lineNumber), std::to_string(maximumExpandedSetupBytes)));
      return true;
    };

    if (!rest.empty() && rest[0] == '=') {
      if (!expandVariables(rest, variables, defaultSetupVariables(true), place, &fault, &grew))
        return refuseExpansion();
      TrimLeading(rest, "= \t");
      if (refuseTotal(rest.size()))
        return false;
      variables[lineName] = NextToken(rest, blanks);
      plan.push_back({lineName, variables[lineName], place, lineNumber, true});
      continue;
    }

    // A module line; its data folder is the role's unless the file or the
    // client chose one for every module.
    auto subdir = variables.find(moduleSubdirVariable);
    const bool subdirForThisLine = subdir == variables.end() || subdir->second.empty();
    if (subdirForThisLine)
      variables[moduleSubdirVariable] = moduleSubfolder(lineName, variables);
    const bool expanded = expandVariables(rest, variables, defaultSetupVariables(true), place, &fault, &grew);
    if (subdirForThisLine)
      variables[moduleSubdirVariable].clear();
    if (!expanded)
      return refuseExpansion();
    if (refuseTotal(rest.size()))
      return false;
    plan.push_back({lineName, rest, place, lineNumber});
  }
  return !stream.bad();
}

bool aModuleSequence::parseModule(const std::string &moduleName, const std::string &rest, uint16_t index) {
  std::string line = rest;
  std::string word = NextToken(line, blanks);
  std::string keyword = word;
  ToUpperCase(keyword);
  bool created = false, known = false;
  if (keyword == "REMOTE") {
    // Remote modules are not made by this engine; only the form is checked.
    if (NextToken(line, blanks) != "HOST") {
      post(aMessage(46504, errorSeverity,
                    "aModuleSequence :: parseRemoteModule : Expected 'HOST' keyword in remote module specification",
                    TTS_HERE));
    } else {
      NextToken(line, blanks); // [user@]host[:port]
      if (NextToken(line, blanks) != "VIA")
        post(aMessage(46503, errorSeverity,
                      "aModuleSequence :: parseRemoteModule : Expected 'VIA' keyword in remote module specification",
                      TTS_HERE));
    }
  } else if (keyword == "LOCAL" || keyword == "THREAD") {
    // Neither local nor threaded modules are made by this engine.
  } else {
    std::string internalName = word;
    if (keyword == "INTERNAL")
      internalName = NextToken(line, blanks);
    TrimLeading(line, blanks);
    known = findInternalModule(internalName) != nullptr;
    try {
      created = addInternalModule(moduleName, internalName, line, index);
    } catch (...) {
      thrownLineField = refusedLine(known, moduleName + " " + rest);
      throw;
    }
  }
  if (!created) {
    if (const std::optional<aMessage> named = refusedLine(known, moduleName + " " + rest))
      post(*named);
    post(aMessage(46505, errorSeverity, "aModuleSequence::parseModule failed", TTS_HERE));
  }
  return created;
}

std::optional<aMessage> aModuleSequence::refusedLine(bool known, const std::string &words) const {
  // Which line of which file, before the loader's own word (which stays the
  // last); its words quoted short only when a module took them for its own:
  // a client may name a file that is no set-up file, whose lines are never
  // shown. A line from no file has no place.
  if (readingAtField.empty())
    return std::nullopt;
  if (known)
    return aMessage(46516, errorSeverity, "The module line at %(1) was refused: \"%(2)\"", TTS_HERE, readingAtField,
                    ValueImage(words));
  return aMessage(46517, errorSeverity, "The module line at %(1) was refused", TTS_HERE, readingAtField);
}

bool aModuleSequence::addInternalModule(const std::string &moduleName, const std::string &internalModuleName,
                                        const std::string &argumentText, uint16_t index) {
  std::unique_ptr<anInternalModule> module;
  try {
    module = std::make_unique<anInternalModule>(messageSinkField, moduleName, internalModuleName, argumentText,
                                                readingAtField);
  } catch (const std::bad_alloc &) {
    post(aMessage(46501, errorSeverity, "aModuleSequence :: addInternalModule", TTS_HERE));
    return false;
  }
  if (!module->isValid()) {
    post(aMessage(46502, errorSeverity, "aModuleSequence :: addInternalModule", TTS_HERE));
    return false;
  }
  anInternalModule *added = module.get();
  if (!insert(index < size() ? index : static_cast<uint16_t>(size()), std::move(module))) {
    post(aMessage(46501, errorSeverity, "aModuleSequence :: addInternalModule", TTS_HERE));
    return false;
  }

  aModuleArgumentVector arguments;
  splitModuleArguments(argumentText, arguments);
  // A setup always gets a list to report into.
  aMessageList printingList(false, 80, 3);
  anInformationPacket information(0, 0, 0, messageList() != nullptr ? messageList() : &printingList);
  information.setTree(setupTreeField);
  anInformationPacket *informationPointer = &information;
  aModuleParameterBlock *block = nullptr;
  try {
    block = added->setupEntry(arguments.count(), arguments.vector(), &informationPointer);
  } catch (...) {
    remove(added->moduleId());
    throw;
  }
  if (block == nullptr) {
    // A module that cannot run is not kept.
    remove(added->moduleId());
    return false;
  }
  added->setDataBlock(block);
  setupTreeField = information.tree();
  return true;
}
