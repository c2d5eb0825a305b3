#pragma once
// A critical section: a mutex the owning thread may enter again.

#include <mutex>

class aCriticalSection {
public:
  aCriticalSection() = default;
  aCriticalSection(const aCriticalSection &) = delete;
  aCriticalSection &operator=(const aCriticalSection &) = delete;

  void enter() { mutexField.lock(); }
  bool tryEnter() { return mutexField.try_lock(); }
  void leave() { mutexField.unlock(); }

private:
  std::recursive_mutex mutexField;
};

// Holds a critical section for one scope, also when an exception passes.
class aCriticalSectionGuard {
public:
  explicit aCriticalSectionGuard(aCriticalSection &section) : sectionField(section) { sectionField.enter(); }
  ~aCriticalSectionGuard() { sectionField.leave(); }
  aCriticalSectionGuard(const aCriticalSectionGuard &) = delete;
  aCriticalSectionGuard &operator=(const aCriticalSectionGuard &) = delete;

private:
  aCriticalSection &sectionField;
};
