// Reads what a static control shows, through the layer's widget.
#pragma once

#include "Widgets.h"

#include <string>

inline std::string LogViewText(const CDialog& dlg) {
    auto* pane = dynamic_cast<StaticWidget*>(dlg.GetDlgItem(1010)->GetWidget());
    return pane ? pane->Text() : std::string("<no pane>");
}
