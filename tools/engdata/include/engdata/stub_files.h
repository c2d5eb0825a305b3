// Minimal files the American dictionary and rule loaders accept: the main
// dictionary of one unused line, zero index and rhyme tables, and a rule
// file of one empty layer.
#pragma once

#include <string>

std::string MainDictionaryStub();
std::string DictionaryIndexStub();   // 18954 zero 16-bit words
std::string RhymingDictionaryStub(); // 33875 zero 32-bit words
std::string RuleFileStub();          // 48 bytes
