/*
 * Builds a numbered message with up to five inserts and adds it to the caller's list; a null list
 * drops the message, so callers need no test of their own.
 */
#include "emupp/sig_post.h"

#include <utility>

#include "cppbase/message_list.h"

void PostSigMessage(aMessageList* messages, uint16_t number, aMessageSeverity severity,
                    const char* text, std::string insert1, std::string insert2,
                    std::string insert3, std::string insert4, std::string insert5) {
  if (messages == nullptr) return;
  messages->addMessage(aMessage(number, severity, text, TTS_HERE, std::move(insert1),
                                std::move(insert2), std::move(insert3), std::move(insert4),
                                std::move(insert5)));
}
