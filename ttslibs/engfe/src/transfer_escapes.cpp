// Escape words of the sentence as speech controls.
#include "engfe/tree_transfer.h"

// No parser of escape texts is linked into the front end yet: an escape
// word gives no control and the sentence goes on without it.
aSpeechControl *EscapeWordControl(const char *, aMessageList *) { return nullptr; }
