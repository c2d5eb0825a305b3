// The engine's command line as bin/tts makes it from its own: the engine
// beside the launcher, "-dir" with the root's channel folder (absolute)
// unless one is given, and the relative paths of "-dir", "-file", "-output"
// and "-log" made absolute (the engine works in its own folder). Shared by the
// launcher and by the client, which runs the engine itself when it is given
// the launcher beside it. C library only: the launcher links nothing else.
#pragma once

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#ifndef TTS_LAUNCHER_ENGINE
#error "TTS_LAUNCHER_ENGINE names the engine relative to the launcher's folder"
#endif

namespace engine_words {

inline bool TakesPath(const char* Option) {
  return strcmp(Option, "-dir") == 0 || strcmp(Option, "-file") == 0 || strcmp(Option, "-output") == 0 ||
         strcmp(Option, "-log") == 0;
}

// Kept as given: absolute paths, the empty path and the standard streams.
inline bool KeptAsGiven(const char* Path) {
  return Path[0] == '/' || Path[0] == '\0' || strcmp(Path, "stdin") == 0 || strcmp(Path, "stdout") == 0 ||
         strcmp(Path, "stderr") == 0;
}

[[noreturn]] inline void Fail(const char* What, const char* Name) {
  fprintf(stderr, "tts: %s %s\n", What, Name);
  exit(127);
}

inline char* Joined(const char* Folder, const char* Name) {
  const size_t folder = strlen(Folder), name = strlen(Name);
  char* out = static_cast<char*>(malloc(folder + 1 + name + 1));
  if (out == nullptr) Fail("out of memory for", Name);
  memcpy(out, Folder, folder);
  out[folder] = '/';
  memcpy(out + folder + 1, Name, name + 1);
  return out;
}

// The engine beside the launcher whose (real) folder is LauncherFolder.
inline char* EnginePath(const char* LauncherFolder) { return Joined(LauncherFolder, TTS_LAUNCHER_ENGINE); }

// The channel folder of the engine's root, two folders above the engine's
// real one, by its absolute path: the engine works in its own folder, and
// its messages name the set-up files they speak of by this folder.
inline char* const kUnknownRootFolder = const_cast<char*>("../../data/channels");
inline char* DefaultSetupFolder(const char* Engine) {
  char real[PATH_MAX];
  if (realpath(Engine, real) == nullptr) return kUnknownRootFolder;
  for (int up = 0; up < 3; ++up) {
    char* slash = strrchr(real, '/');
    if (slash == nullptr || slash == real) {
      real[0] = '\0';
      break;
    }
    *slash = '\0';
  }
  return Joined(real, "data/channels");
}

// Room for the engine's arguments made of Count given ones.
inline size_t EngineWordsRoom(int Count) { return size_t(Count) + 4; }

// The engine's arguments (its path first, a null pointer last) for the
// launcher's Count arguments Given, in Words (EngineWordsRoom(Count) long).
// Made, when given (as long as Words), receives the words allocated here, a
// null pointer last, for a caller that goes on living to free them.
inline char** EngineWords(char* Engine, int Count, char* const* Given, char** Words, char** Made = nullptr) {
  int made = 0;
  const auto record = [&](char* Word, bool Allocated) {
    if (Made != nullptr && Allocated) Made[made++] = Word;
    return Word;
  };
  char here[PATH_MAX];
  bool hereKnown = false;
  bool folderGiven = false;
  // The engine, "-dir" and its folder, the arguments, the end.
  char** words = Words;
  int count = 0;
  words[count++] = Engine;
  words[count++] = const_cast<char*>("-dir");
  words[count++] = nullptr;  // the default folder, unless one is given
  for (int i = 0; i < Count; ++i) {
    words[count++] = Given[i];
    if (!TakesPath(Given[i]) || i + 1 == Count) continue;
    if (strcmp(Given[i], "-dir") == 0) folderGiven = true;
    const char* path = Given[++i];
    if (KeptAsGiven(path)) {
      words[count++] = Given[i];
      continue;
    }
    if (!hereKnown && getcwd(here, sizeof here) == nullptr) Fail("cannot name the current folder for", path);
    hereKnown = true;
    words[count++] = record(Joined(here, path), true);
  }
  words[count] = nullptr;
  if (!folderGiven) {
    char* folder = DefaultSetupFolder(Engine);
    words[2] = record(folder, folder != kUnknownRootFolder);
  }
  if (Made != nullptr) Made[made] = nullptr;
  if (!folderGiven) return words;
  // The given folder only: drop the default pair.
  words[2] = Engine;
  return words + 2;
}

}  // namespace engine_words
