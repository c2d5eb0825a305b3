#pragma once
// The engine run: its command-line options, the packet streams and the log,
// the server, and the exit code.
//
//   tts [-d] [-dir <channel setup directory>] [-file <input file>] [-help]
//       [-log <log file>] [-nonproduction] [-output <output file>]
//       [-production] [-setup <channel setup file>] [-version]
//
// Exit code 0 when the server ran, 1 when it did not start (a command-line
// error, a missing input file, an output or log file that cannot be made, an
// output to a standard stream the engine was started without, "-help"), and
// 1 when output or messages meant for the log could not be written.

extern const char *const engineUsageText;
extern const char *const engineBuildBanner;

int tts_main(int argumentCount, const char *const *argumentVector);
