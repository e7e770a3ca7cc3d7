// Building a dialog's controls from its template, in three steps: create the control of a
// template row, place it (dialog units to pixels), then, once all exist, a last pass for the
// z-order and the names.
#pragma once

#include "Control.h"
#include "DialogFont.h"
#include "Resources.h"

#include <vector>

namespace yox::qt {

// The widget of one template row, child of `dialog`, its notifications going to `owner`.
DialogItem CreateControl(const ControlTemplate& row, QWidget* dialog, ControlOwner* owner);
// Its place and size on the dialog.
void PlaceControl(const DialogItem& item, const DialogUnits& units);
// Frames below what they enclose; names for assistive technology.
void FinishControls(const std::vector<DialogItem>& items);

// All three steps for a whole template, in creation order, placed in `units`.
std::vector<DialogItem> BuildControls(const DialogTemplate& t, QWidget* dialog, ControlOwner* owner,
                                      const DialogUnits& units);

} // namespace yox::qt
