#include "Names.h"

#include "../CodePage.h"
#include "Mnemonic.h"
#include "Resources.h"

#include <QWidget>

namespace yox::qt::a11y {

// The names are the template's data: a row's own name, or its caption as it shows.
void NameControls(const std::vector<DialogItem>& items) {
    for (const DialogItem& item : items) {
        const ControlTemplate& row = *item.row;
        if (row.name)
            item.widget->setAccessibleName(FromCodePage(row.name));
        else if (row.kind != ControlKind::StaticIcon && row.text && *row.text)
            item.widget->setAccessibleName(FromCodePage(WithoutPrefixes(row.text)));
        if (row.description)
            item.widget->setAccessibleDescription(FromCodePage(row.description));
    }
}

} // namespace yox::qt::a11y
