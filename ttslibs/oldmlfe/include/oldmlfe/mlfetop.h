#pragma once
// The entry points of the module "mlfrend": set-up, one text packet in and
// its tree out, and the engine control commands.

#include <cstdint>

#include "chanpack/module_contract.h"

class aPacket;
class aProgramOption;
class anEngineControlPacket;
class anInformationPacket;
struct aProgramArgumentsDescriptor;

aModuleParameterBlock* MultiLingualFrontEndSetup(int32_t argumentCount, char** arguments,
                                                 anInformationPacket** information);
aModuleParameterBlock* MultiLingualFrontEndSetup(int32_t argumentCount, char** arguments,
                                                 anInformationPacket** information,
                                                 const aProgramArgumentsDescriptor* AlternateDescriptor,
                                                 aProgramOption* PathList, const char* ProgramName);

aPacket* MultiLingualFrontEndModule(aModuleParameterBlock* block, aPacket* packet);

anEngineControlPacket* MultiLingualFrontEndControl(aModuleParameterBlock* block, anEngineControlPacket* packet);
