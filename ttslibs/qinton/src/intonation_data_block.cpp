// The intonation module's data block and its binding of the shared model.

#include "cppbase/data_file.h"
#include "cppbase/exception.h"
#include "cppbase/paths.h"
#include "common/tree/tts_tree.h"
#include "mldurcom/resource_holder.h"
#include "qinton/intonation_module.h"

anIntonationDataBlock::anIntonationDataBlock(const anIntonationFileNames &Files, const aString &F0FileName,
                                             const anIntonationDebugFlags &DebugFlags)
    : debugFlagsField(DebugFlags), filesField(Files), f0FileNameField(F0FileName) {
  aString joined;
  ConstructPathName(Files.directory, Files.parameterFile, joined);
  if (!FullPathName(resourceNameField, joined))
    anException(fileNotFoundError,
                aMessage(40309, errorSeverity, "*** qinton: The parameter file name %(1) could not be made absolute.",
                         TTS_HERE, joined.text()))
        .raise();
  // Keyed by every file read, not the parameter file's alone: a replaced
  // scale or contour file would otherwise go unseen.
  for (const aString &file : anIntonationModel::FilesRead(Files)) resourceNameField = WithDataFileIdentity(resourceNameField, file);
  try {
    modelField = BindSharedObject<anIntonationModel>(
        resourceField, "Intonation.ParametersFileResource", resourceNameField,
        [this] { return std::make_unique<anIntonationModel>(filesField); }, holderField);
  } catch (...) {
    resourceNameField = aString();
    throw;
  }
}

anIntonationDataBlock::~anIntonationDataBlock() = default;
