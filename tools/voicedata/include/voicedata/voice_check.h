#pragma once
// Reads written voice files back through the engine's own readers.

#include <string>

// Empty when the inventory builds, every unit the index names enters, and
// the index and context tables load with their silence root; otherwise
// what failed.
std::string CheckVoiceFiles(const std::string& Inventory, const std::string& Index, const std::string& Context);
