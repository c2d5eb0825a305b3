/*
 * Holds one message: its number, severity, raw text, up to five inserts, and two positions, one in
 * the program's source and one in the end user's file. Both constructors end in the longer one,
 * which fills the fields. The image methods give the numbers as text for the banner and for print,
 * which dumps the raw fields and does not put the inserts into the text.
 */
#include "cppbase/message.h"

#include <ostream>
#include <utility>

#include "cppbase/exception.h"
#include "cppbase/images.h"

// For a message without an end user position. The seventh argument tells the constructors apart: a
// string is an insert, while a number makes the sixth argument the end user's path. The empty path
// and the zeros passed on mean unknown, and PrintMessageBanner leaves such parts out.
aMessage::aMessage(uint16_t messageNumber, aMessageSeverity severity, std::string messageText,
                   std::string sourceFileName, uint32_t sourceFileLineNumber, std::string insert1,
                   std::string insert2, std::string insert3, std::string insert4, std::string insert5)
    : aMessage(messageNumber, severity, std::move(messageText), std::move(sourceFileName),
               sourceFileLineNumber, std::string(), 0, 0, std::move(insert1), std::move(insert2),
               std::move(insert3), std::move(insert4), std::move(insert5)) {}

aMessage::aMessage(uint16_t messageNumber, aMessageSeverity severity, std::string messageText,
                   std::string sourceFileName, uint32_t sourceFileLineNumber,
                   std::string endUserPathName, uint32_t endUserLineNumber,
                   uint32_t endUserColumnNumber, std::string insert1, std::string insert2,
                   std::string insert3, std::string insert4, std::string insert5)
    : messageNumberField(messageNumber),
      severityField(severity),
      messageTextField(std::move(messageText)),
      endUserPathNameField(std::move(endUserPathName)),
      endUserLineNumberField(endUserLineNumber),
      endUserColumnNumberField(endUserColumnNumber),
      sourceFileNameField(std::move(sourceFileName)),
      sourceFileLineNumberField(sourceFileLineNumber),
      insert1Field(std::move(insert1)),
      insert2Field(std::move(insert2)),
      insert3Field(std::move(insert3)),
      insert4Field(std::move(insert4)),
      insert5Field(std::move(insert5)) {}

// Inserts count from 1, as in %(1). An index outside 1 to 5 gives an empty string; it is static
// because the result is a reference and must outlive the call.
const std::string& aMessage::insertImage(unsigned index) const {
  static const std::string none;
  switch (index) {
    case 1: return insert1Field;
    case 2: return insert2Field;
    case 3: return insert3Field;
    case 4: return insert4Field;
    case 5: return insert5Field;
    default: return none;
  }
}

std::string aMessage::messageNumberImage() const { return UnsignedImage(messageNumberField); }
std::string aMessage::severityImage() const { return SeverityImage(severityField); }
std::string aMessage::endUserLineNumberImage() const { return UnsignedImage(endUserLineNumberField); }
std::string aMessage::endUserColumnNumberImage() const {
  return UnsignedImage(endUserColumnNumberField);
}
std::string aMessage::sourceFileLineNumberImage() const {
  return UnsignedImage(sourceFileLineNumberField);
}

// The address stands in both the first and the last line, so the two ends of a dump can be matched
// when several are nested or follow each other. Quotes and control characters inside the texts are
// written unescaped.
void aMessage::print(std::ostream& out, const std::string& indent) const {
  const std::string address = AddressImage(this);
  const std::string field = indent + "   ";
  auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
  out << indent << "Message object at " << address << " {\n";
  // The next message is shown by address only; the chain is not followed, so one call dumps one
  // message.
  out << field << "nextMessageField is " << AddressImage(nextMessageField) << ";\n";
  out << field << "messageNumberField is " << messageNumberImage() << ";\n";
  // The cast relies on the numbers of the two enumerations matching. This wording comes from
  // ProgramStatusImage, while severityImage uses SeverityImage.
  out << field << "severityField is " << ProgramStatusImage(static_cast<aProgramStatus>(severityField))
      << ";\n";
  out << field << "messageTextField is " << quoted(messageTextField) << ";\n";
  out << field << "endUserPathNameField is " << quoted(endUserPathNameField) << ";\n";
  out << field << "endUserLineNumberField is " << endUserLineNumberImage() << ";\n";
  out << field << "endUserColumnNumberField is " << endUserColumnNumberImage() << ";\n";
  out << field << "sourceFileNameField is " << quoted(sourceFileNameField) << ";\n";
  out << field << "sourceFileLineNumberField is " << sourceFileLineNumberImage() << ";\n";
  for (unsigned i = 1; i <= 5; ++i)
    out << field << "insert" << i << "Field is " << quoted(insertImage(i)) << ";\n";
  out << indent << "} // end message object at " << address << "\n";
}
