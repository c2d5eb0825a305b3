// One numbered message: number, severity, raw text with formatting codes,
// up to five inserts, the end-user location it concerns and the source
// place that issued it.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

// Numbered like aProgramStatus, so a list's highest severity is also its
// completion status.
enum aMessageSeverity : uint32_t {
  informationSeverity = 0,
  warningSeverity = 1,
  errorSeverity = 2,
  usageSeverity = 3,
  fatalErrorSeverity = 4
};

// The file part of a path, so that messages name the source file without
// the build machine's folders.
constexpr const char* SourceFileBaseName(const char* path) {
  const char* base = path;
  for (const char* p = path; *p != '\0'; ++p)
    if (*p == '/' || *p == '\\') base = p + 1;
  return base;
}

// Issuing code passes its own source file and line with TTS_HERE:
//   aMessage(15612, errorSeverity, "Token %(1) ...", TTS_HERE, "1")
#define TTS_HERE ::SourceFileBaseName(__FILE__), static_cast<uint32_t>(__LINE__)

class aMessage {
 public:
  // Without end-user location: path empty, line and column 0.
  aMessage(uint16_t messageNumber, aMessageSeverity severity, std::string messageText,
           std::string sourceFileName, uint32_t sourceFileLineNumber,
           std::string insert1 = std::string(), std::string insert2 = std::string(),
           std::string insert3 = std::string(), std::string insert4 = std::string(),
           std::string insert5 = std::string());

  // With the place in the end user's input the message is about.
  aMessage(uint16_t messageNumber, aMessageSeverity severity, std::string messageText,
           std::string sourceFileName, uint32_t sourceFileLineNumber,
           std::string endUserPathName, uint32_t endUserLineNumber, uint32_t endUserColumnNumber,
           std::string insert1 = std::string(), std::string insert2 = std::string(),
           std::string insert3 = std::string(), std::string insert4 = std::string(),
           std::string insert5 = std::string());

  // Copies every field, the link to the next message included.
  aMessage(const aMessage&) = default;
  aMessage& operator=(const aMessage&) = default;
  ~aMessage() = default;

  aMessage* next() const { return nextMessageField; }
  void setNext(aMessage* message) { nextMessageField = message; }

  uint16_t messageNumber() const { return messageNumberField; }
  aMessageSeverity severity() const { return severityField; }
  const std::string& messageText() const { return messageTextField; }
  const std::string& endUserPathName() const { return endUserPathNameField; }
  uint32_t endUserLineNumber() const { return endUserLineNumberField; }
  uint32_t endUserColumnNumber() const { return endUserColumnNumberField; }
  const std::string& sourceFileName() const { return sourceFileNameField; }
  uint32_t sourceFileLineNumber() const { return sourceFileLineNumberField; }
  // Index 1 to 5; any other index gives the empty text.
  const std::string& insertImage(unsigned index) const;

  // Images used by the formatter; numbers as unsigned decimal text.
  std::string messageNumberImage() const;
  std::string severityImage() const;
  std::string endUserLineNumberImage() const;
  std::string endUserColumnNumberImage() const;
  std::string sourceFileLineNumberImage() const;

  // Debug image: a heading with the address, one line per field, a closing line.
  void print(std::ostream& out, const std::string& indent) const;

 private:
  aMessage* nextMessageField = nullptr;
  uint16_t messageNumberField;
  aMessageSeverity severityField;
  std::string messageTextField;
  std::string endUserPathNameField;
  uint32_t endUserLineNumberField = 0;
  uint32_t endUserColumnNumberField = 0;
  std::string sourceFileNameField;
  uint32_t sourceFileLineNumberField;
  std::string insert1Field;
  std::string insert2Field;
  std::string insert3Field;
  std::string insert4Field;
  std::string insert5Field;
};
