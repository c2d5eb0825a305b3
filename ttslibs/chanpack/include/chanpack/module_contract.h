#ifndef CHANPACK_MODULE_CONTRACT_H
#define CHANPACK_MODULE_CONTRACT_H

// The contract every processing module meets: three entry points, the record
// that holds them, and the roots of the modules' per-channel data blocks.
//
// No exception leaves an entry point: each catches everything, reports it
// into the message list it was given and returns null.

#include <cstdint>
#include <utility>

#include "common/module_parameter_block.h"
#include "cppbase/astring.h"
#include "cppbase/module_output_file.h"

class aPacket;
class anEngineControlPacket;
class anInformationPacket;

// aModuleParameterBlock, the abstract root of every module's data block, lives
// in common so that the front-end base can derive from it; a module owns the
// block its setup returned and deletes it through its virtual destructor.

// Setup: argument count, the arguments ("argv0", then the words of the
// module's line, then two null pointers; they are the caller's and die when
// setup returns), and the address of the information packet to report into
// (null: the setup makes one of its own and stores it there). Returns the new
// data block, or null when the module cannot run (including "-help").
using aModuleSetupFunction = aModuleParameterBlock* (*)(int32_t argumentCount, char** arguments,
                                                        anInformationPacket** information);
// Module: the packet to hand on: the same one, a new one (the caller deletes
// the old), or null when nothing was produced or the module failed.
using aModuleFunction = aPacket* (*)(aModuleParameterBlock* block, aPacket* packet);
// Control: the same packet with its answer filled in, or null when the
// command is not supported, invalid, or failed.
using aModuleControlFunction = anEngineControlPacket* (*)(aModuleParameterBlock* block,
                                                          anEngineControlPacket* packet);
// Reserved; no module fills it and nothing calls it.
using aModuleReservedFunction = void (*)();

class aModuleFunctionSet {
 public:
  aModuleFunctionSet(aModuleSetupFunction setup, aModuleFunction module, aModuleControlFunction control,
                     aModuleReservedFunction fourth = nullptr)
      : setupEntry(setup), moduleEntry(module), controlEntry(control), fourthEntry(fourth) {}

  aModuleSetupFunction setupEntry;
  aModuleFunction moduleEntry;
  aModuleControlFunction controlEntry;
  aModuleReservedFunction fourthEntry;
};

// The base of the blocks of every module that reads or writes trees or
// frames: the "-file", "-output" and "-xmloutput" names, the output files
// its set-up opened, and a status flag kept for the module.
class aTTSModuleDataBlock : public aModuleParameterBlock {
 public:
  aTTSModuleDataBlock() = default;
  ~aTTSModuleDataBlock() override = default;

  virtual uint8_t getStatusFlag() const { return statusFlagField; }
  virtual void setStatusFlag(uint8_t flag) { statusFlagField = flag; }
  virtual const aString& getInputFileName() const { return inputFileNameField; }
  virtual void setInputFileName(const aString& name) { inputFileNameField = name; }
  virtual const aString& getOutputFileName() const { return outputFileNameField; }
  virtual void setOutputFileName(const aString& name) { outputFileNameField = name; }
  virtual const aString& getXMLOutputFileName() const { return xmlOutputFileNameField; }
  virtual void setXMLOutputFileName(const aString& name) { xmlOutputFileNameField = name; }
  // The files the set-up judged and opened, written through from then on.
  void keepOutputFiles(aModuleOutputFile output, aModuleOutputFile xml) {
    outputFileField = std::move(output);
    xmlOutputFileField = std::move(xml);
  }
  aModuleOutputFile& outputFile() { return outputFileField; }
  aModuleOutputFile& xmlOutputFile() { return xmlOutputFileField; }

 private:
  aString inputFileNameField;
  aString outputFileNameField;
  aString xmlOutputFileNameField;
  aModuleOutputFile outputFileField;
  aModuleOutputFile xmlOutputFileField;
  uint8_t statusFlagField = 0;
};

// What a synthesis module's voice-rate reading gives for a voice file that
// is there but holds no voice (empty, cut before its header, a rate of 0 or
// beyond 20 bits): the module's set-up names the file as broken, where a
// rate no voice holds would be the wrong reason.
constexpr uint32_t brokenVoiceRate = 0xFFFFFFFFu;

#endif
