// The dialog manager's keyboard interface on the page: the page queues each key the dialog may
// want, and this maps it to the core's rules (DialogKeys.h, DialogRules.h) and their answer
// back to the controls. Tab never leaves the dialog: the page keeps every Tab for it.
#pragma once

#include "Page.h"

namespace yox::web {

class Element;

void HandleKey(Element* window, const page::Event& key);
// Gives the focus to the first control that can take it, as a dialog does when it opens.
void FocusFirst(Element* window);

} // namespace yox::web
