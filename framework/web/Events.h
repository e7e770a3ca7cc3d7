// The windows' one loop step: the next thing the user did, as the dialog's messages. Each
// modal loop (a dialog's, a message box's) runs these until it ends.
#pragma once

#include "AfxTypes.h"

namespace yox::web {

class Element;

void RunOneEvent();
// How many message boxes the user has closed so far.
int BoxesClosed();

} // namespace yox::web
