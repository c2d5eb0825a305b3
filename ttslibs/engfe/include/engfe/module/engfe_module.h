#pragma once
// The English front-end module (internal module name "vezudeza"): its set-up,
// module and control entries. The data block is an anEnglishFrontEnd.

#include <cstdint>

#include "chanpack/module_contract.h"

class aPacket;
class aProgramOption;
class anEngineControlPacket;
class anInformationPacket;
struct aProgramArgumentsDescriptor;

// Builds and loads a front end from the module's set-up arguments; null
// after any problem, which is reported into the information packet's list.
aModuleParameterBlock* EnglishFrontEndSetup(int32_t argumentCount, char** arguments,
                                            anInformationPacket** information);
// The full form: the alternate descriptor and path list go to the argument
// processor as they are; programName names the module in its messages.
aModuleParameterBlock* EnglishFrontEndSetup(int32_t argumentCount, char** arguments,
                                            anInformationPacket** information,
                                            const aProgramArgumentsDescriptor* alternateDescriptor,
                                            aProgramOption* pathList, const char* programName);

// A text packet in, a new tree packet out (null when none could be made).
aPacket* EnglishFrontEndModule(aModuleParameterBlock* block, aPacket* packet);

// The same packet with the answer filled in, or null for a refused command.
anEngineControlPacket* EnglishFrontEndControl(aModuleParameterBlock* block,
                                              anEngineControlPacket* packet);
