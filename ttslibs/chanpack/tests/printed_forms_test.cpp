// The printed form of every packet class whose print is a fixed text: title,
// base text, labelled fields, odd blanks included.
#include <functional>
#include <memory>
#include <sstream>

#include "chanpack/bookmark.h"
#include "chanpack/channel_command_packets.h"
#include "chanpack/channel_get_transcription_packet.h"
#include "chanpack/channel_reply_packets.h"
#include "chanpack/channel_value_request_packets.h"
#include "chanpack/dotr_frames_packet.h"
#include "chanpack/wave_synt_packet.h"
#include "package_test_support.h"

namespace {

// Compares the whole printed text of one packet after another with a literal, so a changed label,
// blank or line break shows up as a failure. Each table row pairs a function that makes a packet
// with the text expected from it. The rows share channel 2, module 1 and packet id 30, which is
// why one base text serves them once Base has put in the type number. Printed collects the output
// through the aPacket interface, so the packet's own class decides what is written.
const std::string base = "Packet Type: %T Channel ID: 2 Module ID: 1 Packet ID: 30";

// The base text with the type filled in.
std::string Base(int type) {
  // Works on a copy, so the shared text keeps its placeholder for the next row. Base(10) gives
  // "Packet Type: 10 Channel ID: 2" and so on. If the placeholder were missing, replace would
  // throw.
  std::string text = base;
  text.replace(text.find("%T"), 2, std::to_string(type));
  return text;
}

std::string Printed(const aPacket& packet) {
  std::ostringstream out;
  packet.print(out);
  return out.str();
}

TEST(PrintedFormsTest, EveryFixedTextPacket) {
  // The two marks must outlive the table, because its functions capture them by reference and pass
  // their addresses to the bookmark packets.
  const aBookMarkStreamPoint phonemeMark(44, aBookMarkElement(300u, uint8_t{'k'}));
  const aBookMarkStreamPoint invalidMark(8, aBookMarkElement());
  // Holding functions instead of packets lets different classes share one table, and a packet is
  // built only when its row is checked.
  struct aCase {
    std::function<std::unique_ptr<aPacket>()> make;
    std::string expected;
  } cases[] = {
      {[] { return std::make_unique<aChannelCommandPacket>(2, 1, 30, 13); },
       "Command Packet: " + Base(10) + " CommandId: 13"},
      {[] { return std::make_unique<aChannelCommandStringPacket>(2, 1, 30, "ON CHANNEL 2 PAUSE", 18); },
       "Command String Packet: " + Base(9) + " Command String: ON CHANNEL 2 PAUSE"},
      {[] { return std::make_unique<aChannelGetValuePacket>(2, 1, 30, "Pitch"); },
       "Get Value Packet: " + Base(2) + " Symbol Name: Pitch"},
      {[] { return std::make_unique<aChannelGetTranscriptionPacket>(2, 1, 30, "ab", 2, 2, 3, 15); },
       "Get Transcription Packet: " + Base(4) + " Char Encoding: 3 Text: ab Text Encoding: 2 Transcribe Mask:15"},
      {[] { return std::make_unique<aChannelOpenNotifyPacket>(2, 1, 30, 9, 1, 0); },
       "Open Notify Packet: " + Base(5) + " Reference Id: 9 Result Code 1 Open Channel ID: 0"},
      {[] { return std::make_unique<aChannelNotifyPacket>(2, 1, 30, 9, 0, 3, nullptr); },
       "Notify Packet: " + Base(13) + " Reference Id: 9 Result Code 0 Notification ID = 3"},
      {[] { return std::make_unique<aChannelTranscriptionPacket>(2, 1, 30, "h@loU", 2, 9, 0); },
       "Transcription Packet: " + Base(8) + " Reference Id: 9 Result Code 0 Transcription: h@loU Character Encoding: 2"},
      {[&] { return std::make_unique<aChannelBookMarkPacket>(2, 1, 30, &phonemeMark); },
       "Book Mark Packet: " + Base(15) +
           " Book Mark Id: Bookmark stream point  element: Type : BookmarkUserDefinedText; Phoneme : k Internal "
           "Value : 300 location: 44"},
      {[&] { return std::make_unique<aChannelBookMarkPacket>(2, 1, 30, &invalidMark); },
       "Book Mark Packet: " + Base(15) + " Book Mark Id: Bookmark stream point  element: Type : Invalid Bookmark "
                                         "location: 8"},
      {[] { return std::make_unique<aDotRFramesPacket>(2, 1, 30, nullptr, 0); },
       "DotR Frames Packet:\n" + Base(14) + " Reference Id: 0 Result Code 0 Message Handler:  NULL"},
      {[] {
         auto wave = std::make_unique<aWaveSyntPacket>(2, 1, 30, nullptr, 0);
         // Four bytes in the stream give "Stream Size: 4". With no bookmarks the print ends after
         // the count, without the column heading.
         wave->stream().write("abcd", 4);
         return wave;
       },
       "WaveSynt Audio Packet: " + Base(7) + " Reference Id: 0 Result Code 0 Message Handler:  NULL Stream Size: 4 "
                                             "# Bookmarks: 0"},
      {[] {
         auto wave = std::make_unique<aWaveSyntPacket>(2, 1, 30, nullptr, 0);
         // Two marks add the heading and one line each. The locations are aligned on the right, so
         // 10 has one blank fewer before it than 6.
         wave->bookMarks().push_back(std::make_unique<aBookMarkStreamPoint>(6, aBookMarkElement(7u)));
         wave->bookMarks().push_back(std::make_unique<aBookMarkStreamPoint>(10, aBookMarkElement()));
         return wave;
       },
       "WaveSynt Audio Packet: " + Base(7) + " Reference Id: 0 Result Code 0 Message Handler:  NULL Stream Size: 0 "
                                             "# Bookmarks: 2\n Bookmark ID   Bookmark Location"
                                             "\nType : BookmarkUserDefinedNumber; Value : 7                    6"
                                             "\nType : Invalid Bookmark                   10"},
  };
  // The packet made here lives until the end of the statement, long enough for Printed to return
  // its own string. EXPECT_EQ lets the remaining rows run after a mismatch.
  for (const auto& form : cases) EXPECT_EQ(Printed(*form.make()), form.expected);
}

}  // namespace
