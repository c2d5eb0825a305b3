#pragma once
// What the client's requests make the engine hold, summed over the server
// loop's queue and every channel's queue: each queue takes a packet's bytes
// from the one account as it queues it and gives them back as the packet
// leaves, so that many channels' queues cannot together hold more than the
// account's limit (each one's own bound stays beneath it).

#include <atomic>
#include <cstddef>

class aClientAccount {
public:
  explicit aClientAccount(size_t limit) : limitField(limit) {}
  aClientAccount(const aClientAccount &) = delete;
  aClientAccount &operator=(const aClientAccount &) = delete;

  // False, and nothing taken, when the bytes would take it past the limit.
  bool take(size_t bytes) {
    size_t held = heldField.load();
    do {
      if (bytes > limitField || held > limitField - bytes)
        return false;
    } while (!heldField.compare_exchange_weak(held, held + bytes));
    return true;
  }
  // Taken whatever the limit (an EXIT, say, is never refused).
  void force(size_t bytes) { heldField.fetch_add(bytes); }
  void give(size_t bytes) {
    size_t held = heldField.load();
    while (!heldField.compare_exchange_weak(held, held > bytes ? held - bytes : 0)) {
    }
  }
  size_t held() const { return heldField.load(); }
  size_t limit() const { return limitField; }

private:
  const size_t limitField;
  std::atomic<size_t> heldField{0};
};
