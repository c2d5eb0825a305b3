// Command lines from the client: any bytes must parse or be refused, never crash.

#include <cstddef>
#include <cstdint>
#include <string>

#include "server/server_commands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2)
    return 0;
  uint16_t defaultChannel = static_cast<uint16_t>(data[0] | (data[1] << 8));
  std::string line(reinterpret_cast<const char *>(data + 2), size - 2);
  aServerCommand command;
  if (parseTextCommand(line, command, defaultChannel)) {
    // What parses names a command of the table.
    if (command.commandId < 1 || command.commandId > 13)
      __builtin_trap();
    (void)serverCommandName(command.commandId);
  }
  return 0;
}
