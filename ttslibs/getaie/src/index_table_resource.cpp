#include "getaie/index_table_resource.h"

#include <new>
#include <sstream>
#include <string>

#include "cataie/inventory.h"
#include "cppbase/data_file_stream.h"
#include "cppbase/exception.h"
#include "cppbase/paths.h"
#include "mldurcom/resource_holder.h"

aString anIndexTableFileNames::resourceKey() const {
  aString key;
  if (indexField.isEmpty() || !FullPathName(key, indexField)) return aString();
  if (!contextField.isEmpty()) {
    aString context;
    if (!FullPathName(context, contextField)) return aString();
    key += ".";
    key += context;
  }
  return key;
}

std::unique_ptr<anIndexTablePair> anIndexTablePair::create(const anIndexTableFileNames& Names) {
  if (Names.index().isEmpty()) return nullptr;
  auto pair = std::make_unique<anIndexTablePair>();
  if (!Names.context().isEmpty()) {
    std::string bytes;
    // Read the one way every data file is read: a pipe is refused at once.
    if (!ReadDataFileIfItOpens(Names.context(), bytes))
      anException(IOError, aMessage(39101, fatalErrorSeverity, "Specified context file \"%(1)\" could not be opened.",
                                    TTS_HERE, Names.context().text()))
          .raise();
    std::istringstream stream(bytes);
    pair->context.read(stream);
    if (pair->context.status().contains(allocationFailedTableStatus)) throw std::bad_alloc();
    // Its header gives the size of the whole file: a file cut, padded or of
    // another kind would change the speech without a word.
    const bool loaded = pair->context.hasStatus(loadedTableStatus);
    const uint64_t expected =
        8 + uint64_t{pair->context.itemCount()} * aCtxTable::recordSize + pair->context.poolSize();
    if (!loaded || expected != bytes.size())
      anException(formatError,
                  aMessage(39122, fatalErrorSeverity,
                           "Specified context file \"%(1)\" is damaged: its %(2) bytes are not the context records "
                           "and string pool its header gives.",
                           TTS_HERE, Names.context().text(), std::to_string(bytes.size())))
          .raise();
    // The first record stands for none; every other places a unit. One
    // that places nothing (a body zeroed under a whole header) would leave
    // its contexts to other units without a word.
    for (uint32_t i = 1; i < pair->context.itemCount(); ++i) {
      const aCtxTableItem& item = pair->context.items()[i];
      if (item.offsetField == 0 || item.lengthField == 0)
        anException(formatError,
                    aMessage(39133, fatalErrorSeverity,
                             "Specified context file \"%(1)\" is damaged: its record %(2) places no unit.", TTS_HERE,
                             Names.context().text(), std::to_string(i)))
            .raise();
    }
    pair->context.setFileName(Names.context());
  }
  // A pipe, a folder or a device is refused (15106) without waiting on it.
  aDataFileStream stream(Names.index());
  if (!stream)
    anException(IOError,
                aMessage(39104, fatalErrorSeverity, "Specified index file \"%(1)\" could not be opened for binary input.",
                         TTS_HERE, Names.index().text()))
        .raise();
  stream.seekg(0, std::ios::end);
  const std::streamoff indexSize = stream.tellg();
  stream.seekg(0, std::ios::beg);
  const aCtxTable* contexts = pair->context.hasStatus(loadedTableStatus) ? &pair->context : nullptr;
  const bool read = pair->index.read(stream, contexts);
  // Out of memory neither file is damaged: the failure is the system's.
  if (pair->context.status().contains(allocationFailedTableStatus) ||
      pair->index.status().contains(allocationFailedTableStatus))
    throw std::bad_alloc();
  if (read && pair->index.root(Names.wildcard()) == nullptr) pair->index.addStatus(noRootTableStatus);
  pair->index.setFileName(Names.index());
  // A zeroed index reads as records without the wildcard's root.
  if (read && !pair->index.hasStatus(loadedTableStatus))
    anException(formatError, aMessage(39111, fatalErrorSeverity,
                                      "Specified index file \"%(1)\" has no root under the wildcard symbol \"%(2)\"; "
                                      "it cannot be searched.",
                                      TTS_HERE, Names.index().text(), std::string(1, Names.wildcard())))
        .raise();
  if (!read)
    // The index is read against the context table: either may be the damaged one.
    anException(formatError, aMessage(39105, fatalErrorSeverity,
                                      "Specified index file \"%(1)\" could not be loaded with the context file "
                                      "\"%(2)\": one of them is damaged or not a table of its kind.",
                                      TTS_HERE, Names.index().text(), Names.context().text()))
        .raise();
  // Whole records only: a remainder is a file cut short.
  if (indexSize % aNdxTable::recordSize != 0)
    anException(formatError,
                aMessage(39132, fatalErrorSeverity,
                         "Specified index file \"%(1)\" is damaged: its %(2) bytes are no whole number of %(3)-byte "
                         "records.",
                         TTS_HERE, Names.index().text(), std::to_string(indexSize),
                         std::to_string(aNdxTable::recordSize)))
        .raise();
  // Known before the pair is shared: it is never written afterwards.
  pair->index.setGenderCode(GenderOfInventoryName(Names.index()));
  return pair;
}

const aString& anIndexTableResource::resourceType() {
  static const aString type("GetAIE.GetAIEIndexTableResource");
  return type;
}

bool anIndexTableResource::bind(const anIndexTableFileNames& Names) {
  const aString key = Names.resourceKey();
  if (key.isEmpty()) return false;
  auto handle = std::make_unique<aReadOnlySharedResource>();
  aResourceHolder* holder = nullptr;
  anIndexTablePair* pair = BindSharedObject<anIndexTablePair>(
      *handle, resourceType(), WithDataFileIdentity(WithDataFileIdentity(key, Names.index()), Names.context()),
      [&Names] { return anIndexTablePair::create(Names); }, holder);
  if (pair == nullptr) return false;
  handleField = std::move(handle);
  pairField = pair;
  keyField = key;
  namesField = Names;
  return true;
}
