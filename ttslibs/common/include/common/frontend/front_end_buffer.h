#pragma once
// The text buffer of a front end as its module entry fills it and its lexer
// consumes it (the positions that tie words to the client's text, the
// unread rest of earlier packets kept in front of new text), and the
// outputs of each call.

#include <cstdint>

#include "common/frontend/front_end.h"

// Takes one text packet's position (noTextPosition when it gives none) and
// text. Positions restart at 0 only after finished text and without
// "suppress position resets". The buffer stays NUL-terminated.
void TakeFrontEndText(aFrontEnd& FrontEnd, uint32_t Position, const char* Text, uint32_t Length);

// Consumes up to Count unread characters; at the end of the buffer the
// front end has reached the end of its input with nothing unprocessed.
void ConsumeFrontEndText(aFrontEnd& FrontEnd, uint32_t Count);

// Back to the buffer state of a new front end.
void ClearFrontEndText(aFrontEnd& FrontEnd);

// The outputs after each call: with "-output" the tree goes to the output
// path followed by the call's number (tree1, tree2, ...); with "-printtree"
// it is printed to the standard error stream.
void WriteFrontEndOutputs(aFrontEnd& FrontEnd);
