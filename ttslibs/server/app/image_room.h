// Whether a program fits the address-space limit (ulimit -v) it would be
// started under. The kernel maps a program's segments and its loader only
// after exec has dropped the caller's memory: an image that does not fit
// then kills the new process by SIGSEGV, with no word of memory, and a
// library the loader cannot map ends it with the loader's message. So the
// launcher and the client look first, and say it as running out of memory.
// C library only: the launcher links nothing else.
#pragma once

#include <elf.h>
#include <fcntl.h>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

namespace image_room {

// Room for what is mapped beside the loadable segments before the program
// runs its first instruction: the C library and the others it links, the
// first stack pages, the vDSO.
constexpr unsigned long long LibraryRoom = 8ull << 20;

// The span of the loadable segments of the ELF file Path, pages whole; its
// interpreter's path into Interpreter (empty when none). 0 when Path is
// not a 64-bit ELF file (a script: its interpreter is looked at by exec).
inline unsigned long long SegmentSpan(const char* Path, char* Interpreter, size_t InterpreterRoom) {
  if (InterpreterRoom > 0) Interpreter[0] = '\0';
  const int fd = open(Path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  Elf64_Ehdr head;
  unsigned long long low = ~0ull, high = 0;
  const bool elf = pread(fd, &head, sizeof head, 0) == ssize_t(sizeof head) &&
                   memcmp(head.e_ident, ELFMAG, SELFMAG) == 0 && head.e_ident[EI_CLASS] == ELFCLASS64 &&
                   head.e_phentsize == sizeof(Elf64_Phdr);
  for (unsigned i = 0; elf && i < head.e_phnum; ++i) {
    Elf64_Phdr segment;
    if (pread(fd, &segment, sizeof segment, off_t(head.e_phoff + i * sizeof segment)) != ssize_t(sizeof segment)) break;
    if (segment.p_type == PT_INTERP && segment.p_filesz < InterpreterRoom &&
        pread(fd, Interpreter, segment.p_filesz, off_t(segment.p_offset)) == ssize_t(segment.p_filesz))
      Interpreter[segment.p_filesz] = '\0';
    if (segment.p_type != PT_LOAD) continue;
    const unsigned long long page = 4096, start = segment.p_vaddr & ~(page - 1);
    const unsigned long long end = (segment.p_vaddr + segment.p_memsz + page - 1) & ~(page - 1);
    low = start < low ? start : low;
    high = end > high ? end : high;
  }
  close(fd);
  return high > low ? high - low : 0;
}

// The address space the program Path needs to start, in bytes; 0 when not known.
inline unsigned long long StartingNeed(const char* Path) {
  char interpreter[256];
  const unsigned long long program = SegmentSpan(Path, interpreter, sizeof interpreter);
  if (program == 0) return 0;
  char none[1];
  const unsigned long long loader = interpreter[0] != '\0' ? SegmentSpan(interpreter, none, 0) : 0;
  return program + loader + LibraryRoom;
}

// True when the address-space limit of this process (which a program it
// starts inherits) leaves the program Path the room it needs to start;
// Need and Limit (bytes) then say how much.
inline bool Fits(const char* Path, unsigned long long& Need, unsigned long long& Limit) {
  struct rlimit space;
  Need = 0;
  Limit = 0;
  if (getrlimit(RLIMIT_AS, &space) != 0 || space.rlim_cur == RLIM_INFINITY) return true;
  Limit = space.rlim_cur;
  Need = StartingNeed(Path);
  return Need <= Limit;
}

}  // namespace image_room
