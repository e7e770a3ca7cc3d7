// A control's notification, or a system command, to its dialog, with what the handler changed
// said to a screen reader at its end.
#pragma once

#include "AfxTypes.h"

namespace yox::web {

class Element;

void Notify(Element* control, UINT code);
void SystemCommand(Element* window, UINT command);

} // namespace yox::web
