// Names of a dialog's controls for assistive technology, from its template's rows.
#pragma once

#include "../Control.h"

#include <vector>

namespace yox::qt::a11y {
void NameControls(const std::vector<DialogItem>& items);
} // namespace yox::qt::a11y
