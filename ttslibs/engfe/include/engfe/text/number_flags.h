#pragma once
// The bits of a word's numflags: how a number is to be read, set by the
// pattern rules and abbreviation patterns and read by the number reader;
// two bits mark hyphens.

#include <cstdint>

constexpr uint32_t readNumberFlag = 0x1;
constexpr uint32_t removeWordFlag = 0x2;
constexpr uint32_t thousandsGroupsFlag = 0x4;
constexpr uint32_t ordinalFlag = 0x8;
constexpr uint32_t hundredsFlag = 0x10;
constexpr uint32_t pluralFlag = 0x40;
constexpr uint32_t digitByDigitFlag = 0x100;
constexpr uint32_t digitPairsFlag = 0x800;
constexpr uint32_t halfFlag = 0x1000;
constexpr uint32_t leadingZerosOhFlag = 0x2000;
constexpr uint32_t numericHyphenFlag = 0x4000;
constexpr uint32_t spacedHyphenFlag = 0x8000;
constexpr uint32_t zeroAsOhFlag = 0x10000;
constexpr uint32_t leadingZeroFreeFlag = 0x20000;
