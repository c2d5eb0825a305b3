#pragma once
// What the client makes the engine hold, summed over every channel: the
// requests in the server loop's and every channel's queue, the replies
// waiting for the writer (or held by a PAUSE), the messages owed, the
// variables set, the transcriptions in progress and each channel's own
// cost. Each holder takes its bytes from the one account and gives them
// back as it lets them go, so that many channels cannot together hold more
// than the account's limit (each one's own bounds stay beneath it).
// Replies are taken by force, whatever the limit: what is refused instead
// is the next request, the transcription or the open that would add more.

#include <atomic>
#include <cstddef>

class aPacket;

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

// A reply held outside the output queue (the speech of a step a PAUSE met),
// its bytes the account's while it is held.
class aHeldReply {
public:
  explicit aHeldReply(aClientAccount *account) : accountField(account) {}
  ~aHeldReply();
  aHeldReply(const aHeldReply &) = delete;
  aHeldReply &operator=(const aHeldReply &) = delete;

  // Deletes what it holds, and holds the packet given (none by default).
  void reset(aPacket *packet = nullptr);
  aPacket *release();
  explicit operator bool() const { return packetField != nullptr; }

private:
  aClientAccount *accountField;
  aPacket *packetField = nullptr; // owned
  size_t bytesField = 0;
};
