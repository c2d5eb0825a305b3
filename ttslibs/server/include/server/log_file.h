#pragma once
// The "-log" file: the standard error stream (the message stream) reopened
// on it for the run. The standard error the engine was started with is kept
// aside, so that a log that could not be written or flushed (a full disk, a
// reader gone) is said there once the run is over: messages lost are never
// a run that went well.

#include <string>

class aLogFile {
public:
  aLogFile() = default;
  ~aLogFile();
  aLogFile(const aLogFile &) = delete;
  aLogFile &operator=(const aLogFile &) = delete;

  // Messages of the standard error stream go to the file from here on.
  // False, with standard error left as it was and errno the reason, when it
  // cannot be made.
  bool open(const std::string &path);

  // After the last message: true when there is no log or every message
  // reached it. Otherwise the standard error the engine was started with is
  // made standard error again and 46809 says so there.
  bool close();

private:
  std::string pathField;
  int startErrorsField = -1; // the standard error the engine was started with
};
