#pragma once
// The abstract root of every processing module's per-channel data block. It
// lives here, below the packet library, so that the front-end base of this
// library can derive from it.

class aModuleParameterBlock {
 public:
  virtual ~aModuleParameterBlock() = default;

 protected:
  aModuleParameterBlock() = default;
  aModuleParameterBlock(const aModuleParameterBlock&) = default;
  aModuleParameterBlock& operator=(const aModuleParameterBlock&) = default;
};
