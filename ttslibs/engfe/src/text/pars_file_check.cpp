// The checks of a PARS file that the matcher and the actions rely on: every
// element and record as long as its bits say, every list ending inside its
// section, every reference inside the section it names.

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "cppbase/exception.h"
#include "engfe/text/pars_file.h"

namespace {

// Stops at the first broken rule by raising an exception. It keeps references to the name and the
// data, so both must outlive it.
class aPARSChecker {
 public:
  aPARSChecker(const aString& name, const aPARSFileData& data) : nameField(name), dataField(data) {}

  // The do section must come first: it fills recordStart and listEnds, which the class and layer
  // checks consult for their do indexes.
  void run() {
    checkDoSection();
    checkClasses();
    for (std::size_t k = 0; k < dataField.layers.size(); ++k) checkLayer(k);
  }

 private:
  // The position is a word index within the section, not a byte offset in the file.
  [[noreturn]] void fail(const std::string& section, std::size_t word, const std::string& problem) const {
    anException(
        dataError,
        aMessage(38115, fatalErrorSeverity,
                 "[engpars.initializePARSFile] The file \"%(1)\" is not a valid PARS file because %(2).", TTS_HERE,
                 nameField.text(), "the " + section + " has " + problem + " at word " + std::to_string(word)))
        .raise();
  }

  // The offset is tested before the search, which then looks for a zero byte between it and the
  // end of the pool. In a pool of 3 bytes holding "ab" and its zero, offset 2 is a valid empty
  // text and offset 3 is refused.
  void checkText(uint32_t offset, const std::string& section, std::size_t word) const {
    const std::vector<char>& pool = dataField.pool;
    if (offset >= pool.size()) fail(section, word, "a string pool offset outside the pool");
    if (std::memchr(&pool[offset], '\0', pool.size() - offset) == nullptr)
      fail(section, word, "a string pool text without its terminator");
  }

  // The range tests come first because they guard the two vector lookups. The limit leaves 32767
  // as the highest index, the largest value a signed 16-bit half can hold.
  bool validDoIndex(uint32_t index) const {
    return index < 32768 && index < recordStart.size() && recordStart[index] && listEnds[index];
  }
  void checkDoIndex(uint32_t index, const std::string& section, std::size_t word) const {
    if (!validDoIndex(index)) fail(section, word, "a do index that starts no complete action list");
  }

  // Walks from record to record by length. The length has been compared with 1 plus the operand
  // count, so it is at least 1 and the walk moves on.
  void checkDoSection() {
    const std::vector<uint32_t>& records = dataField.doSection;
    recordStart.assign(records.size(), false);
    listEnds.assign(records.size(), false);
    std::vector<uint32_t> starts;
    for (std::size_t q = 0; q < records.size();) {
      const uint32_t first = records[q];
      const uint32_t length = first & pars::recordLengthMask;
      if (length != 1 + pars::RecordOperandCount(first))
        fail("do section", q, "a record whose length does not match its operand bits");
      if (q + length > records.size()) fail("do section", q, "a record that ends outside the section");
      if ((first & pars::insertBeforeBit) != 0 && (first & pars::insertAfterBit) != 0)
        fail("do section", q, "a record with both insertion bits");
      // The template offsets are the record's last operands.
      const uint32_t templates = static_cast<uint32_t>(std::popcount(
          first & (pars::templateBit | pars::capitalTemplateBit | pars::insertBeforeBit | pars::insertAfterBit)));
      // With a length of 4 and two of these bits set, words q + 2 and q + 3 are checked as pool
      // offsets.
      for (uint32_t t = length - templates; t < length; ++t) checkText(records[q + t], "do section", q + t);
      recordStart[q] = true;
      starts.push_back(static_cast<uint32_t>(q));
      q += length;
    }
    // A list ends inside when a later record with the end bit follows.
    for (std::size_t i = starts.size(); i-- > 1;) {
      const uint32_t previous = starts[i - 1];
      // Worked from the back so that the answer for the following record is ready. With records at
      // 0, 3 and 5 and the end bit on 5 alone, 3 and 0 become true while 5 stays false: a record's
      // own end bit does not end the list that starts there.
      listEnds[previous] = (records[starts[i]] & pars::endOfListBit) != 0 || listEnds[starts[i]];
    }
  }

  void checkClasses() const {
    const std::vector<uint32_t>& header = dataField.classHeader;
    const std::vector<uint32_t>& members = dataField.classSection;
    for (std::size_t c = 0; c < header.size(); ++c) {
      // A header word holds the first member in its low half and the number of members in its high
      // half. First 5 with count 3 needs members 5 to 7, so the section must have at least 8
      // words.
      const int first = pars::LowHalf(header[c]), count = pars::HighHalf(header[c]);
      // The signs are tested before the casts, which would turn a negative number into a huge one.
      // A class without members is refused too.
      if (first < 0 || count < 1 || static_cast<std::size_t>(first) + static_cast<std::size_t>(count) > members.size())
        fail("class section header", c, "a member range outside the class section");
    }
    for (std::size_t m = 0; m < members.size(); ++m) {
      const int text = pars::LowHalf(members[m]), doIndex = pars::HighHalf(members[m]);
      if (text < 0) fail("class section", m, "a string pool offset outside the pool");
      checkText(static_cast<uint32_t>(text), "class section", m);
      // A negative half means that the member has no action list, so there is nothing to check.
      if (doIndex >= 0) checkDoIndex(static_cast<uint32_t>(doIndex), "class section", m);
    }
  }

  // Takes two passes. The first checks the lengths and marks in kind where elements and patterns
  // start; the second checks anchors and operands, which may point forward to places the first
  // pass had not reached.
  void checkLayer(std::size_t k) const {
    const std::vector<uint32_t>& nodes = dataField.layers[k].nodes;
    const std::string section = "node section layer " + std::to_string(k);
    std::vector<uint8_t> kind(nodes.size(), 0);  // 1 element, 2 pattern start
    std::vector<uint32_t> elements;
    for (std::size_t p = 0; p < nodes.size();) {
      // Both leading words are needed before the length can be worked out.
      if (p + 2 > nodes.size()) fail(section, p, "an element that ends outside the section");
      const uint32_t a = nodes[p], b = nodes[p + 1];
      const uint32_t size = 2 + pars::ElementOperandCount(b);
      if (size > 15 || (a & pars::forwardLengthMask) != size)
        fail(section, p, "an element whose length does not match its operand bits");
      if (p + size > nodes.size()) fail(section, p, "an element that ends outside the section");
      const uint32_t backward = pars::BackwardLength(a);
      // With a length of 0 a leftward step would stay on the same element, which matchPart takes
      // as a request to match that element again.
      if (backward == 0) fail(section, p, "an element with a backward length of 0");
      if ((b & pars::patternStartBit) == 0 && (elements.empty() || p - backward != elements.back()))
        fail(section, p, "an element whose backward length does not reach the element before it");
      kind[p] = (b & pars::patternStartBit) != 0 ? 2 : 1;
      elements.push_back(static_cast<uint32_t>(p));
      p += size;
    }
    if (nodes.empty()) return;
    // matchLayer enters each layer at word 0, so a pattern has to start there.
    if (kind[0] != 2) fail(section, 0, "a top node that does not start with a pattern");
    const uint32_t last = elements.back();
    // This closing element is what stops the walks of match_node and nextPattern before they leave
    // the section.
    if (kind[last] != 2 || (nodes[last] & pars::nodeEndBit) == 0)
      fail(section, last, "a node list that does not end inside the section");
    std::size_t patternStart = 0, nextStart = 0;
    for (std::size_t e = 0; e < elements.size(); ++e) {
      const uint32_t p = elements[e];
      const uint32_t b = nodes[p + 1];
      if (kind[p] == 2) {
        patternStart = p;
        nextStart = nodes.size();
        for (std::size_t f = e + 1; f < elements.size(); ++f)
          if (kind[elements[f]] == 2) {
            nextStart = elements[f];
            break;
          }
        // The anchor is the first operand of a pattern start. For a pattern at 10 with the next
        // one at 24 it must be the start of an element from 10 to 23; 10 itself means no left
        // context. The element that ends a node is exempt.
        const uint32_t anchor = nodes[p + 2];
        if ((nodes[p] & pars::nodeEndBit) == 0 && (anchor < patternStart || anchor >= nextStart || kind[anchor] == 0))
          fail(section, p + 2, "an anchor outside its pattern");
      }
      checkOperands(section, nodes, kind, p, b);
    }
  }

  void checkOperands(const std::string& section, const std::vector<uint32_t>& nodes, const std::vector<uint8_t>& kind,
                     uint32_t p, uint32_t b) const {
    // Skips the two leading words and, on a pattern start, the anchor, which checkLayer has
    // handled.
    uint32_t at = p + 2 + ((b & pars::patternStartBit) != 0 ? 1 : 0);
    for (const uint32_t group : pars::elementOperandGroups) {
      if ((b & group) == 0) continue;
      const uint32_t operand = nodes[at];
      if (group == pars::doIndexBit) checkDoIndex(operand, section, at);
      if (group == pars::lowerNodeBits) {
        // A lower node is looked up in the same layer and must be the start of a pattern, because
        // match_node begins by reading it as one.
        if (operand >= nodes.size() || kind[operand] != 2) fail(section, at, "a lower node that starts no node");
        return;
      }
      if (group == pars::textBits) checkText(operand, section, at);
      if (group == pars::classBits && operand >= dataField.classHeader.size())
        fail(section, at, "a class index outside the class section header");
      // Groups without a check of their own still take up a word, so the position moves for them
      // too.
      ++at;
    }
  }

  const aString& nameField;
  const aPARSFileData& dataField;
  // Both vectors are indexed by word in the do section. recordStart marks the first word of a
  // record, and listEnds marks those followed by a record with the end bit.
  std::vector<bool> recordStart;
  std::vector<bool> listEnds;
};

}  // namespace

void CheckPARSFile(const aString& name, const aPARSFileData& data) { aPARSChecker(name, data).run(); }
