#pragma once
// One shared, read-only pair of index and context tables per pair of file
// names, and a channel's binding to it.

#include <memory>

#include "cppbase/astring.h"
#include "cppbase/shared_resource.h"
#include "getaie/context_table.h"
#include "getaie/index_table.h"

class anIndexTableFileNames {
 public:
  anIndexTableFileNames() = default;
  anIndexTableFileNames(const aString& Context, const aString& Index, char Wildcard = '*')
      : contextField(Context), indexField(Index), wildcardField(Wildcard) {}

  // The absolute index path, then "." and the absolute context path when
  // there is one; empty when a path cannot be made absolute. Case is kept:
  // it tells files apart.
  aString resourceKey() const;

  const aString& context() const { return contextField; }
  const aString& index() const { return indexField; }
  char wildcard() const { return wildcardField; }

 private:
  aString contextField;
  aString indexField;
  char wildcardField = '*';
};

class anIndexTablePair {
 public:
  // A pair with a loaded index table that has its root, or null (also for
  // an empty index path). Files that do not open throw 39101 (context) or
  // 39104 (index).
  static std::unique_ptr<anIndexTablePair> create(const anIndexTableFileNames& Names);

  aNdxTable index;
  aCtxTable context;  // declared after: destroyed first
};

class anIndexTableResource {
 public:
  static const aString& resourceType();

  anIndexTableResource() = default;
  anIndexTableResource(const anIndexTableResource&) = delete;
  anIndexTableResource& operator=(const anIndexTableResource&) = delete;

  // True when the binding now refers to a shared pair. The binding is made
  // on a fresh handle: a failed bind (false or an exception) keeps the pair
  // bound before.
  bool bind(const anIndexTableFileNames& Names);

  anIndexTablePair* pair() const { return pairField; }
  aNdxTable* indexTable() const { return pairField != nullptr ? &pairField->index : nullptr; }
  const aString& key() const { return keyField; }
  const anIndexTableFileNames& names() const { return namesField; }

 private:
  std::unique_ptr<aReadOnlySharedResource> handleField;
  anIndexTablePair* pairField = nullptr;
  aString keyField;
  anIndexTableFileNames namesField;
};
