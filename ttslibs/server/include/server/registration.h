#pragma once
// Process entry and engine registration.
//
// "tts /REGENGINE [arguments]" only registers the engine: the default value
// of the per-user key "Software\Vornical\QVOX\<major>.<minor>" becomes the
// program's full path followed by the further arguments, each after a
// blank. The key lives in the per-user registry stand-in of the OS layer
// (oslayer/user_registry.h: ~/.config/Vornical/QVOX/4.0/default).

#include <string>

// Makes the program's folder current, then registers or runs the engine.
int engineMain(int argumentCount, const char *const *argumentVector);

// 0 on success, 160 when "/REGENGINE" is not argument 1, else the system
// error code of the failed step (after a message on standard error).
int registerEngine(int argumentCount, const char *const *argumentVector);

// The product version as major, point, minor: "4.0".
std::string productVersionText();

// The registration key for this product version.
std::string engineRegistrationKey();
