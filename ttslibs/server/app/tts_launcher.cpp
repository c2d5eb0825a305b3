// bin/tts: runs the engine with the channel set-up files of its root as the
// set-up folder, unless "-dir" is given. The engine works in its own folder
// (the relative "../../data/channels" is its root's), so the relative paths
// given to "-dir", "-file", "-output" and "-log" are made absolute here
// first. TTS_LAUNCHER_ENGINE is the engine's path from this program's own
// folder (symbolic links to this program followed).
//
// Native and linked on its own, since every client pays its start-up before
// the engine's: only the C library is used.
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#ifndef TTS_LAUNCHER_ENGINE
#error "TTS_LAUNCHER_ENGINE names the engine relative to the launcher's folder"
#endif

namespace {

bool TakesPath(const char* Option) {
  return strcmp(Option, "-dir") == 0 || strcmp(Option, "-file") == 0 || strcmp(Option, "-output") == 0 ||
         strcmp(Option, "-log") == 0;
}

// Kept as given: absolute paths, the empty path and the standard streams.
bool KeptAsGiven(const char* Path) {
  return Path[0] == '/' || Path[0] == '\0' || strcmp(Path, "stdin") == 0 || strcmp(Path, "stdout") == 0 ||
         strcmp(Path, "stderr") == 0;
}

[[noreturn]] void Fail(const char* What, const char* Name) {
  fprintf(stderr, "tts: %s %s\n", What, Name);
  exit(127);
}

char* Joined(const char* Folder, const char* Name) {
  const size_t folder = strlen(Folder), name = strlen(Name);
  char* out = static_cast<char*>(malloc(folder + 1 + name + 1));
  if (out == nullptr) Fail("out of memory for", Name);
  memcpy(out, Folder, folder);
  out[folder] = '/';
  memcpy(out + folder + 1, Name, name + 1);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) Fail("cannot find its own folder:", argv[0]);
  self[length] = '\0';
  *strrchr(self, '/') = '\0';
  char* engine = Joined(self, TTS_LAUNCHER_ENGINE);

  char here[PATH_MAX];
  bool hereKnown = false;
  bool folderGiven = false;
  // The engine, "-dir" and its folder, the arguments, the end.
  char** words = static_cast<char**>(malloc(sizeof(char*) * (size_t(argc) + 3)));
  if (words == nullptr) Fail("out of memory for", "arguments");
  int count = 0;
  words[count++] = engine;
  words[count++] = const_cast<char*>("-dir");
  words[count++] = const_cast<char*>("../../data/channels");
  for (int i = 1; i < argc; ++i) {
    words[count++] = argv[i];
    if (!TakesPath(argv[i]) || i + 1 == argc) continue;
    if (strcmp(argv[i], "-dir") == 0) folderGiven = true;
    const char* path = argv[++i];
    if (KeptAsGiven(path)) {
      words[count++] = argv[i];
      continue;
    }
    if (!hereKnown && getcwd(here, sizeof here) == nullptr) Fail("cannot name the current folder for", path);
    hereKnown = true;
    words[count++] = Joined(here, path);
  }
  words[count] = nullptr;
  if (folderGiven) {
    // The given folder only: drop the default pair.
    words[2] = engine;
    words += 2;
  }
  execv(engine, words);
  Fail("cannot run", engine);
}
