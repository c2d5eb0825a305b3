/*
 * Gives aChannel short bodies: most requests answer a fixed false or zero, enqueuePacket puts the
 * packet on the queue, and close clears the flag that pause and resume report.
 */
#include "chanpack/packet.h"
#include "server/channel.h"

aChannel::aChannel(aServer &server) : serverField(server) {}

// Since close just clears a flag, running it here after an explicit close changes nothing.
aChannel::~aChannel() { close(); }

bool aChannel::open(aChannelOpenPacket &) { return false; }

bool aChannel::close() {
  openField = false;
  return true;
}

bool aChannel::pause() { return openField; }
bool aChannel::resume() { return openField; }
bool aChannel::reset() { return false; }

bool aChannel::enqueuePacket(aPacket *packet) {
  queueField.pushBack(packet);
  return true;
}

bool aChannel::addModule(const std::string &) { return false; }
bool aChannel::siphon(const std::string &) { return false; }
bool aChannel::runsInLine() const { return true; }
int aChannel::determineNextAction() { return 0; }
int aChannel::processStep() { return 0; }

std::ostream &printChannel(std::ostream &stream, aChannel &channel) {
  stream << "\nChannel " << channel.channelId() << " is closed.\n" << std::flush;
  return stream;
}
