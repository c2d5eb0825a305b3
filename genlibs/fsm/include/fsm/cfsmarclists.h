// Owners of the unpacked arc lists of a row-indexed machine shared by all
// channel threads: a cache keeping the first list made for every state, or
// an array keeping, for each registered thread, the list it asked for last.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fsm/fsm.h"
#include "oslayer/critical_section.h"

struct RiFsmRecord;

class anFSMArcListCache {
 public:
  anFSMArcListCache(RiFsmRecord* machine, bool trace, const char* path);
  ~anFSMArcListCache();
  anFSMArcListCache(const anFSMArcListCache&) = delete;
  anFSMArcListCache& operator=(const anFSMArcListCache&) = delete;

  // The list cached for a state, or null; read without the lock.
  const FSMArc* list(int32_t state) const { return lists[static_cast<size_t>(state)].load(std::memory_order_acquire); }
  // true when stored; false when an equal list was cached (the caller keeps
  // ownership of its list); throws 22601 for a different one.
  bool addToCache(int32_t state, int32_t count, FSMArc* list);

 private:
  int64_t arcsHeld = 0;
  std::vector<std::atomic<FSMArc*>> lists;
  bool trace;
  aCriticalSection lock;
  std::unique_ptr<char[]> fileName;
  RiFsmRecord* machine;
  int32_t listsHeld = 0;
};

class aPerThreadArcListArray {
 public:
  aPerThreadArcListArray(RiFsmRecord* machine, bool trace, const char* path);
  ~aPerThreadArcListArray();
  aPerThreadArcListArray(const aPerThreadArcListArray&) = delete;
  aPerThreadArcListArray& operator=(const aPerThreadArcListArray&) = delete;

  void addThread(uint32_t threadId);
  void deleteThread(uint32_t threadId);
  // Keeps the list as the calling thread's, releasing its previous one.
  void saveArcList(FSMArc* list);

 private:
  struct Entry {
    Entry* link;
    uint32_t threadId;  // 0: free
    FSMArc* list;
  };
  static constexpr int blockSize = 20;
  Entry* appendBlock(Entry* last);
  void traceEntry(const char* where, int number, const std::string& line) const;

  std::vector<std::unique_ptr<Entry[]>> blocks;
  Entry* first;
  bool trace;
  aCriticalSection lock;
  int32_t state = 0;  // -1 after destruction
  std::unique_ptr<char[]> fileName;
  RiFsmRecord* machine;
};

constexpr uint32_t UndefinedThreadId = 0;
