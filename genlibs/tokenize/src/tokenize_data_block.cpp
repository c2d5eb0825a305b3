#include "tokenize/tokenize_data_block.h"

#include <cstdlib>

// The library attaches a message buffer to the status at its first failure.
aTokenizeDataBlock::~aTokenizeDataBlock() { std::free(status.message); }
