#pragma once
// The module "fslmlfrend" as a channel sees it: its three entry points, the
// resolution of its language data files and the rate conversions of its
// control entry.

#include <cstdint>
#include <vector>

#include "common/frontend/language.h"
#include "cppbase/arguments_processor.h"
#include "cppbase/astring.h"
#include "cppbase/path_list.h"

class aModuleParameterBlock;
class aPacket;
class anEngineControlPacket;
class anInformationPacket;
class aProgramOption;

aModuleParameterBlock* FSLMLFrontEndSetup(int32_t ArgumentCount, char** Arguments,
                                          anInformationPacket** Information);
aModuleParameterBlock* FSLMLFrontEndSetup(int32_t ArgumentCount, char** Arguments,
                                          anInformationPacket** Information,
                                          const aProgramArgumentsDescriptor* AlternateDescriptor,
                                          aProgramOption* PathList, const char* ProgramName);
aPacket* FSLMLFrontEndModule(aModuleParameterBlock* Block, aPacket* Packet);
anEngineControlPacket* FSLMLFrontEndControl(aModuleParameterBlock* Block, anEngineControlPacket* Packet);

// The rate factor in units of 1/1024, rounded; the caller keeps it within
// 16 bits (see the control entry).
uint16_t ScalarFromReal(double Value);
double RealFromScalar(uint16_t Scalar);

// Turns every name and list into full paths in DataDirectory, taking the
// language's defaults where nothing was given (49501 to 49503).
void ResolvePaths(aLanguage Language, const aString& DataDirectory, aString& AbbreviationsFile,
                  aPathList& InputNormalizers, aString& LabelDefinitionFile, aPathList& LanguageModels,
                  aPathList& LexicalModels, aString& PartsDefinitionFile, aString& PhonemeDefinitionFile,
                  aPathList& PhoneticModels);
// Resolves one machine list in place; DefaultList (may be null) is used
// only when the list is empty.
void Resolve(aPathList& PathList, const aString& DataDirectory, char Prefix, const char* LanguageCode,
             const std::vector<const char*>* DefaultList);
