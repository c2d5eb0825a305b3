#pragma once
// The phone cursor of the multilingual duration model: a place on the
// tree's chain of sounds (phonemes and the minor phrases' silences), with
// stops seen as a closure followed by a burst.

#include <cstdint>

class anAbstractPhoneme;

enum aPhonePart : uint32_t { wholePhone = 0, closurePart = 1, burstPart = 2 };

struct aPhoneCursor {
  anAbstractPhoneme *phoneme = nullptr; // null: run off the tree
  uint32_t part = wholePhone;

  // On the phoneme: its closure for a stop, else the whole phoneme.
  static aPhoneCursor At(anAbstractPhoneme *Phoneme);

  // Copies From into To and moves To up to Steps forward (advance) or back
  // (retreat); with Split a stop's closure and burst are separate steps.
  // Returns the steps after which To still stood on a phoneme; -1 when
  // From stands on none.
  static int32_t advance(int32_t Steps, const aPhoneCursor &From, aPhoneCursor &To, bool Split);
  static int32_t retreat(int32_t Steps, const aPhoneCursor &From, aPhoneCursor &To, bool Split);
};

bool IsStopPhoneme(const anAbstractPhoneme &Phoneme);
