/*
 * Runs the e-mail preprocessor outside a channel: a command line built from the data folder sets
 * up its parameter block, then a message goes through that block in text packets, each read back
 * after the call for the text handed on.
 */
#include "mail_texts.h"

#include "chanpack/channel_text_packet.h"
#include "chanpack/information_packet.h"
#include "emupp/emupp_module.h"
#include "emupp/vav_data_block.h"

std::unique_ptr<aModuleParameterBlock> SetUpMailReader(const std::string &Folder, aMessageList &Messages) {
  std::vector<std::string> words = {"emupp",          "-americanenglish", "-fsmbase", Folder + "/rules",
                                    "-dictdir",       Folder + "/dict",   "-params",  Folder + "/params.txt"};
  std::vector<char *> arguments;
  // The pointers reach into the strings of words, which must stay unchanged until the setup call
  // has returned.
  for (std::string &word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);
  anInformationPacket information(0, 0, 0, &Messages);
  anInformationPacket *packet = &information;
  return std::unique_ptr<aModuleParameterBlock>(
      EMUPPSetup(static_cast<int32_t>(words.size()), arguments.data(), &packet));
}

std::vector<std::string> MailTexts(aModuleParameterBlock &Reader, const std::string &Message, aMessageList &Messages) {
  std::vector<std::string> texts;
  std::string text = Message;
  // The message's first packet, then empty ones while steps of it remain.
  for (int step = 0; step < 10000; ++step) {
    aChannelTextPacket packet(1, 1, 1, 0, text.data(), static_cast<uint32_t>(text.size()), byteTextEncoding,
                              &Messages);
    if (EMUPPModule(&Reader, &packet) == nullptr) break;
    if (!packet.text().empty()) texts.push_back(packet.text());
    // Only the first step carries the message; otherwise each further step would feed it in again.
    text.clear();
    const auto *block = dynamic_cast<const anVAVPreProcessorDataBlock *>(&Reader);
    // A block of another type gives no pending count, so it gets one step only.
    if (block == nullptr || block->pendingMessages() == 0) break;
  }
  return texts;
}
