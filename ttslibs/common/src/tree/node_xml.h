// Shared pieces of the node XML writers.
#pragma once

#include <iosfwd>

#include "common/tree/tree_node.h"
#include "common/tree/xml_speech_tag.h"

// Writes each node from `first` to `last` along the level list; a list that
// ends before `last` throws 29101. Nothing when `first` is null.
template <class T>
void WriteNodeRange(std::ostream& stream, unsigned indentation, const T* first, const T* last) {
  if (first == nullptr) return;
  for (const T* node = first;; node = static_cast<const T*>(node->nextNode())) {
    node->writeXML(stream, indentation);
    if (node == last) break;
  }
}

class aPhoneme;

// The phoneme's element (prefix "tts-phon:", name "aPhoneme") with its
// selection items, without a document prolog.
void WritePhonemeElement(std::ostream& stream, unsigned indentation, const aPhoneme& phoneme);

// An empty grouping element such as <prefix:words first=... last=.../>.
inline void WriteRangeElement(std::ostream& stream, unsigned indentation, const char* prefix,
                              const char* name, const aTreeNode* first, const aTreeNode* last) {
  anXMLEmptyTagAbstraction tag(prefix, name, indentation, stream);
  tag.addAttribute("first", first);
  tag.addAttribute("last", last);
  tag.write();
}

// A wrapper element holding one node's element a step further in; nothing
// when the node is null.
template <class T>
void WriteWrappedNode(std::ostream& stream, unsigned indentation, const char* prefix,
                      const char* name, const T* node) {
  if (node == nullptr) return;
  anXMLTagAbstraction tag(prefix, name, indentation, stream);
  tag.write();
  node->writeXML(stream, indentation + 3);
  WriteXMLEndTag(stream, indentation, prefix, name);
}
