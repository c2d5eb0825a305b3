/*
 * Starts the program: it moves to the program's own folder, then either registers the engine or
 * runs it through tts_main. Registration writes a command line, made of the program's path and the
 * remaining arguments, as the default value of a per-user key that ends in the version. Failures
 * come back as nonzero codes.
 */
#include "server/registration.h"

#include <cstring>

#include "cppbase/astring.h"
#include "cppbase/paths.h"
#include "cppbase/text_functions.h"
#include "oslayer/message_box.h"
#include "oslayer/process.h"
#include "oslayer/user_registry.h"
#include "server/command_line.h"

namespace {
// The program's version block.
constexpr unsigned productVersionMajor = 4;
constexpr unsigned productVersionMinor = 0;

const char *const registrationKeyPrefix = "Software\\Vornical\\QVOX\\";
const char *const registrationKeyword = "/REGENGINE";

int registrationFailed(int code) {
  ShowErrorMessageBox("Cannot register the Engine", "QVOX Engine Error");
  return code;
}
} // namespace

std::string productVersionText() {
  return std::to_string(productVersionMajor) + "." + std::to_string(productVersionMinor);
}

std::string engineRegistrationKey() {
  // The version closes the key, here "4.0", so each version registers under a key of its own.
  static const std::string key = registrationKeyPrefix + productVersionText();
  return key;
}

int registerEngine(int argumentCount, const char *const *argumentVector) {
  // The keyword has to be the first argument, in any case of letters; otherwise nothing is written
  // and 160 is returned.
  if (argumentCount < 2 || CompareIgnoringCase(argumentVector[1], registrationKeyword) != 0)
    return 160;
  // The full path, so that whoever reads the key can start the engine from anywhere.
  std::string value = ProgramPath();
  // Without a known path, the name the program was called by stands in.
  if (value.empty())
    value = argumentVector[0];
  // Starts at 2 to leave out the program name and the keyword: the stored command must start the
  // engine, not register it again.
  for (int i = 2; i < argumentCount; ++i) {
    value += ' ';
    value += argumentVector[i];
  }
  aUserRegistryKey key;
  if (int code = key.create(engineRegistrationKey()))
    return registrationFailed(code);
  if (int code = key.setDefaultValue(value))
    return registrationFailed(code);
  return 0;
}

int engineMain(int argumentCount, const char *const *argumentVector) {
  std::string programPath = ProgramPath();
  if (!programPath.empty()) {
    aString folder, name;
    DeconstructPathName(aString(programPath), folder, name);
    // An empty folder part is taken as the root. A failure to change folder ends the program
    // before it registers or serves anything.
    if (int code = SetCurrentFolder(folder.isEmpty() ? std::string("/") : std::string(folder.text())))
      return code;
  }
  std::string commandLine;
  for (int i = 0; i < argumentCount; ++i) {
    commandLine += argumentVector[i];
    commandLine += ' ';
  }
  // Only this joined copy is upper-cased, to find the keyword in any case; the arguments passed on
  // keep their spelling.
  ToUpperCase(commandLine);
  if (commandLine.find(registrationKeyword) != std::string::npos)
    return registerEngine(argumentCount, argumentVector);
  return tts_main(argumentCount, argumentVector);
}
