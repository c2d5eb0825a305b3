#pragma once
// Process services: the program's own path, the current folder, error codes
// and texts, and the broken-pipe signal.

#include <string>

// The full path of the running program, empty when it cannot be found.
std::string ProgramPath();

// Makes the folder the current one; 0 on success, else the system error code.
int SetCurrentFolder(const std::string &folder);

// The calling thread's last system error code (errno).
int LastErrorCode();

// The C runtime's text for a system error code.
std::string SystemErrorText(int code);

// Out of descriptors or memory (EMFILE, ENFILE, ENOMEM): a file that could
// not be opened or mapped for this is not at fault, and is not called
// missing or damaged.
bool IsResourceShortage(int code);

// A write to a closed pipe must fail with EPIPE rather than end the process.
void IgnoreBrokenPipeSignal();
