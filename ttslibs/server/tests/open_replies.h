#pragma once
// For tests that open many set-up files on one engine process: a folder of
// their own (removed at the end), the engine under an address-space cap,
// and the OPENs' results heard as the replies come, with a bounded wait
// that fails by name rather than by the test's own limit.

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "listening_client.h"

// /tmp/PREFIX-PID-MODEL, made empty and removed with everything in it.
class aTestFolder {
public:
  aTestFolder(const std::string &prefix, uint8_t model)
      : pathField("/tmp/" + prefix + "-" + std::to_string(getpid()) + "-" + std::to_string(model)) {
    std::filesystem::remove_all(pathField);
    std::filesystem::create_directories(pathField);
  }
  ~aTestFolder() { std::filesystem::remove_all(pathField); }
  aTestFolder(const aTestFolder &) = delete;
  aTestFolder &operator=(const aTestFolder &) = delete;
  const std::string &path() const { return pathField; }

private:
  std::string pathField;
};

class anOpenListener {
public:
  // The engine may take at most Gibibytes of address space (where that
  // can be measured): a set-up file that made it grow fails the test, not
  // the machine.
  anOpenListener(aListeningClient &client, unsigned gibibytes) : clientField(client) {
    capped = CapEngineAddressSpace(client.engine(), rlim_t{gibibytes} << 30);
  }
  void hear() {
    clientField.engine().collectFor(std::chrono::milliseconds(2));
    for (const aDecodedPackage &package : DecodePackages(clientField.engine().takeWholePackages())) {
      clientField.record.heard(package);
      if (keepPackages)
        packages.push_back(package);
      if (package.type() == channelOpenNotifyPacketType) {
        results[package.referenceId()] = package.resultCode();
        channels[package.referenceId()] = package.openChannelId();
      }
    }
  }
  // Far above what the engine takes, below the test's own limit.
  template <class aDone> bool until(aDone done, std::chrono::seconds limit = std::chrono::seconds(30)) {
    for (const auto deadline = std::chrono::steady_clock::now() + limit; !done();)
      if (std::chrono::steady_clock::now() >= deadline)
        return false;
      else
        hear();
    return true;
  }

  bool capped;
  std::map<uint16_t, uint16_t> results; // OPEN request id -> result
  std::map<uint16_t, uint16_t> channels; // OPEN request id -> channel id
  bool keepPackages = false;             // every package heard kept in packages
  std::vector<aDecodedPackage> packages;
private:
  aListeningClient &clientField;
};
