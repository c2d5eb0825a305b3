#pragma once
// Union-find over elements numbered 1 to count, union by size with path
// compression; used to group signature segments into components.

#include <cstdint>
#include <list>
#include <vector>

class aMessageList;

class anEquivalence {
 public:
  struct aClass {
    std::vector<int32_t> members;  // increasing
  };

  explicit anEquivalence(aMessageList* messages) : messages(messages) {}

  bool init(int32_t n);
  int32_t find(int32_t i);
  // Both arguments are roots; on equal sizes the first stays root.
  void unite(int32_t a, int32_t b);
  void merge(int32_t i, int32_t j);
  // Classes in the order of their roots, members in increasing order. False
  // (and no classes) after a reported failure.
  bool classes(std::vector<aClass>& out);
  // Appends one list per class; false when the classes could not be made.
  bool getClasses(std::list<std::list<int32_t>>& lists);

  int32_t size() const { return count; }

 private:
  int32_t count = 0;
  std::vector<int32_t> parent;  // root: minus its class size
  aMessageList* messages;
};
