#include "AccessibleNames.h"

#include "Display.h"
#include "Mnemonic.h"
#include "Resources.h"

#include <QWidget>

namespace yox::qt {

// The names are the template's data: a row's own name, or its caption as it shows.
void NameControls(const std::vector<DialogItem>& items) {
    for (const DialogItem& item : items) {
        const ControlTemplate& row = *item.row;
        if (row.name)
            item.widget->setAccessibleName(ToDisplay(row.name));
        else if (row.kind != ControlKind::StaticIcon && row.text && *row.text)
            item.widget->setAccessibleName(ToDisplay(WithoutPrefixes(row.text)));
        if (row.description)
            item.widget->setAccessibleDescription(ToDisplay(row.description));
    }
}

} // namespace yox::qt
