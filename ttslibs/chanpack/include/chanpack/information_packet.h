#ifndef CHANPACK_INFORMATION_PACKET_H
#define CHANPACK_INFORMATION_PACKET_H

// What a module's setup entry reports into (type 18): the message list that
// the setup and its option parsing fill. Never leaves the engine.

#include <cstdint>
#include <memory>

#include "chanpack/packet.h"
#include "cppbase/message_list.h"

class aTTSTree;

class anInformationPacket : public aPacket {
 public:
  // Ids 0, with a list of its own that prints each message at once (width
  // 80, indent 3). The list lives as long as the packet.
  anInformationPacket();
  // Reports go into the given list (not owned).
  anInformationPacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId, aMessageList* messages);

  aMessageList* messageList() const { return messagesField; }
  // The tree a front end's setup built, seen by the later setups of its
  // channel (its phoneme inventory); not owned, null when none.
  aTTSTree* tree() const { return treeField; }
  void setTree(aTTSTree* Tree) { treeField = Tree; }

  std::vector<aTTSPackage> package() const override;  // raises 56007
  void print(std::ostream& stream) const override;

 private:
  std::unique_ptr<aMessageList> ownListField;
  aMessageList* messagesField;
  aTTSTree* treeField = nullptr;
};

// The list a setup entry reports into: that of *information, after a packet
// of its own was made there when *information was null. Null for a null
// address or a packet without a list.
aMessageList* SetupMessageList(anInformationPacket** information);

#endif
