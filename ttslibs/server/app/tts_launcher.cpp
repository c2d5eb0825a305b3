// bin/tts: runs the engine with the channel set-up files of its root as the
// set-up folder, unless "-dir" is given (engine_words.h makes the command
// line). TTS_LAUNCHER_ENGINE is the engine's path from this program's own
// folder (symbolic links to this program followed).
//
// Native and linked on its own, since every client pays its start-up before
// the engine's: only the C library is used.
//
// It opens no descriptor: a standard descriptor it was started without
// reaches the engine closed, which opens it on /dev/null itself and knows
// that output meant for it would be lost.
#include <errno.h>

#include "engine_words.h"
#include "image_room.h"

int main(int argc, char** argv) {
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) engine_words::Fail("cannot find its own folder:", argv[0]);
  self[length] = '\0';
  // The engine refuses to write over the program that started it.
  if (setenv("QVOX_LAUNCHER", self, 1) != 0) engine_words::Fail("out of memory for", "the environment");
  *strrchr(self, '/') = '\0';
  char* engine = engine_words::EnginePath(self);
  char** words = static_cast<char**>(malloc(sizeof(char*) * engine_words::EngineWordsRoom(argc - 1)));
  if (words == nullptr) engine_words::Fail("out of memory for", "arguments");
  // An engine that cannot be mapped would be killed by SIGSEGV inside exec.
  unsigned long long need = 0, limit = 0;
  if (!image_room::Fits(engine, need, limit)) {
    fprintf(stderr,
            "tts: out of memory: %s (the engine %s needs %llu KiB of address space to start; the limit is %llu KiB)\n",
            strerror(ENOMEM), engine, need >> 10, limit >> 10);
    return 1;
  }
  execv(engine, engine_words::EngineWords(engine, argc - 1, argv + 1, words));
  engine_words::Fail("cannot run", engine);
}
