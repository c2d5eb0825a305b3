#pragma once
// The lock every shared object of the server carries: a re-entrant critical
// section with a count of how often it is held.

#include <atomic>
#include <cstdint>

#include "oslayer/critical_section.h"

class aLockableInterface {
public:
  virtual bool isLocked() = 0;
  virtual int32_t lock() = 0;
  virtual void unlock() = 0;
  virtual ~aLockableInterface() = default;
};

// The one real lock implementation.
class aThreadSafeLockImpl {
public:
  void enter() { sectionField.enter(); }
  void leave() { sectionField.leave(); }

private:
  aCriticalSection sectionField;
};

template <class aLockImpl> class aLockableImplTemplate : public aLockableInterface {
public:
  aLockableImplTemplate() = default;
  aLockableImplTemplate(const aLockableImplTemplate &) = delete;
  aLockableImplTemplate &operator=(const aLockableImplTemplate &) = delete;
  ~aLockableImplTemplate() override { lockCountField = -1; }

  bool isLocked() override { return lockCountField.load() != 0; }
  // Returns the new count.
  int32_t lock() override {
    implField.enter();
    return ++lockCountField;
  }
  void unlock() override {
    --lockCountField;
    implField.leave();
  }

private:
  aLockImpl implField;
  std::atomic<int32_t> lockCountField{0};
};

using aLockable = aLockableImplTemplate<aThreadSafeLockImpl>;

// Holds a lock for one scope, also when an exception passes.
class aLockGuard {
public:
  explicit aLockGuard(aLockableInterface &lockable) : lockableField(lockable) { lockableField.lock(); }
  ~aLockGuard() { lockableField.unlock(); }
  aLockGuard(const aLockGuard &) = delete;
  aLockGuard &operator=(const aLockGuard &) = delete;

private:
  aLockableInterface &lockableField;
};
