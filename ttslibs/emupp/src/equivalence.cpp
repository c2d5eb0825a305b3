// Union-find for the component search of signature segmentation.

#include "emupp/equivalence.h"

#include <new>

#include "emupp/sig_post.h"

// Keeps disjoint sets of the elements 1 to n in one array: a positive entry is the index of the
// parent, and a negative one marks a root and holds minus the size of its set. Index 0 is no
// element, which leaves the sign free to tell links from roots. init has to run first and puts
// each element in a set of its own, merge joins sets, and classes or getClasses reads them out.
bool anEquivalence::init(int32_t n) {
  try {
    parent.assign(static_cast<size_t>(n < 0 ? 0 : n) + 1, -1);
  } catch (const std::bad_alloc&) {
    PostSigMessage(messages, 36301, errorSeverity,
                   "emupp: anEquivalence::init(): Cannot allocate memory any more! ");
    count = 0;
    parent.clear();
    return false;
  }
  parent[0] = 0;
  count = n < 0 ? 0 : n;
  return true;
}

// The second loop points everything on the path straight at the root. With 4 linked to 3 and 3 to
// the root 2, find(4) leaves both 4 and 3 linked to 2.
int32_t anEquivalence::find(int32_t i) {
  int32_t root = i;
  while (parent[root] > 0) root = parent[root];
  while (parent[i] > 0) {
    const int32_t next = parent[i];
    parent[i] = root;
    i = next;
  }
  return root;
}

// Both arguments must be different roots, which merge ensures. The smaller set goes under the
// larger to keep paths short: entries -1 and -3 make the second the root with -4.
void anEquivalence::unite(int32_t a, int32_t b) {
  const int32_t sum = parent[a] + parent[b];
  if (parent[b] < parent[a]) {
    parent[a] = b;
    parent[b] = sum;
  } else {
    parent[b] = a;
    parent[a] = sum;
  }
}

void anEquivalence::merge(int32_t i, int32_t j) {
  const int32_t a = find(i), b = find(j);
  if (a != b) unite(a, b);
}

bool anEquivalence::classes(std::vector<aClass>& out) {
  out.clear();
  try {
    // Roots in increasing order get class numbers 0, 1, ...; each element
    // then goes to the class of its root.
    std::vector<int32_t> classOf(static_cast<size_t>(count) + 1, -1);
    for (int32_t e = 1; e <= count; ++e)
      if (parent[e] < 0) {
        classOf[e] = static_cast<int32_t>(out.size());
        out.emplace_back();
        out.back().members.reserve(static_cast<size_t>(-parent[e]));
      }
    // Going through the elements upwards leaves each class sorted.
    for (int32_t e = 1; e <= count; ++e) out[classOf[find(e)]].members.push_back(e);
  } catch (const std::bad_alloc&) {
    PostSigMessage(messages, 36303, errorSeverity, "emupp: Cannot allocate memory any more! ");
    out.clear();
    return false;
  }
  return true;
}

bool anEquivalence::getClasses(std::list<std::list<int32_t>>& lists) {
  std::vector<aClass> found;
  if (!classes(found)) return false;  // the caller falls back instead of using a partial set
  try {
    for (const aClass& c : found) lists.emplace_back(c.members.begin(), c.members.end());
  } catch (const std::bad_alloc&) {
    PostSigMessage(messages, 36302, errorSeverity, "emupp: Cannot allocate memory any more! ");
    return false;
  }
  return true;
}
