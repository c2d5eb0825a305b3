// The e-mail preprocessor as an e-mail channel runs it before the English
// front end: a whole message in, the texts it hands on out.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "chanpack/module_contract.h"
#include "cppbase/message_list.h"

// The preprocessor over an e-mail data folder (rules/, dict/, params.txt),
// as the American English e-mail channels set it up; null when it cannot
// be set up (the reasons in Messages).
std::unique_ptr<aModuleParameterBlock> SetUpMailReader(const std::string &Folder, aMessageList &Messages);

// The texts the preprocessor makes of one message, in the order the
// channel hands them on.
std::vector<std::string> MailTexts(aModuleParameterBlock &Reader, const std::string &Message, aMessageList &Messages);
