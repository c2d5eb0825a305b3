// The engine process.

#include "server/registration.h"

int main(int argc, char **argv) { return engineMain(argc, argv); }
