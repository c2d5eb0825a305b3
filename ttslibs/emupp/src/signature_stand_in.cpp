// Until signature blocks are classified, a signature block is read as the
// block kind it falls back to.

#include "emupp/elements.h"
#include "emupp/email_message.h"

std::unique_ptr<aTextElement> NewSignatureElement(int32_t lineCount, int32_t fallbackKind,
                                                  anEMAILMessage& owner, const char*) {
  if (fallbackKind == graphicRegion)
    return std::make_unique<aGraphicElement>(lineCount, owner.context(), owner.languageSetting());
  return std::make_unique<aPtextElement>(lineCount, owner.context(), owner.languageSetting());
}
