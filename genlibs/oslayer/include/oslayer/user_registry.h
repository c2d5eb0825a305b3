#pragma once
// The per-user registry stand-in: keys are folders under the user's
// configuration folder, a key's default (unnamed) value is a file in it.
//
// The configuration folder is $XDG_CONFIG_HOME when that is an absolute path,
// otherwise ~/.config. A key path is split at backslashes (or slashes); a
// leading "Software" component is dropped, since the configuration folder
// already is the user's software settings. So the key
//   Software\Vornical\QVOX\4.0
// is the folder ~/.config/Vornical/QVOX/4.0, and its default value is the
// file ~/.config/Vornical/QVOX/4.0/default holding the value text exactly
// (no terminating NUL, no line end).
//
// Every operation returns 0 on success or a system error code (errno);
// a key path with an empty, "." or ".." component is refused with EINVAL.

#include <string>

// The user's configuration folder, empty when it cannot be determined.
std::string UserConfigurationFolder();

class aUserRegistryKey {
public:
  // Finds the folder of the key; does not create it.
  int open(const std::string &keyPath);
  // Finds the folder of the key and creates it with its parents.
  int create(const std::string &keyPath);

  int setDefaultValue(const std::string &value) const;
  int readDefaultValue(std::string &value) const;

  const std::string &folder() const { return folderField; }
  std::string defaultValuePath() const { return folderField + "/default"; }

private:
  std::string folderField;
};
