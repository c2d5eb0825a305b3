#include "mldurcom/resource_holder.h"

aResourceHolder *BindResourceHolder(aReadOnlySharedResource &Handle, const aString &Type, const aString &Name,
                                    aHolderBuildFunction Build, void *Context, aSharedObjectReleaseFunction Release) {
  Handle.release();
  Handle.create(Type, Name);
  aResourceHolder *holder = nullptr;
  try {
    if (void *recorded = Handle.acquire()) return static_cast<aResourceHolder *>(recorded);
    holder = Build(Context);
  } catch (...) {
    // Gives the build right back (waiting loaders get the failure) and
    // leaves nothing recorded, so the next loader builds again.
    Handle.recordFailure(std::current_exception());
    Handle.release();
    throw;
  }
  if (holder == nullptr) {
    Handle.record(nullptr, nullptr);
    Handle.release();
    return nullptr;
  }
  Handle.record(holder, Release);
  return holder;
}
