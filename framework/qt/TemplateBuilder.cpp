/*
 * Turns the rows of a dialog template into child widgets of the dialog. BuildControls drives it:
 * for each row it creates the widget, names it, sets its enabled state and places it, then makes
 * one finishing pass over the complete list. The resulting items point back into the template, so
 * the template's rows must outlive them.
 */
#include "TemplateBuilder.h"

#include "ButtonWidget.h"
#include "GroupBoxWidget.h"
#include "Icons.h"
#include "ListBoxWidget.h"
#include "StaticWidget.h"
#include "a11y/Names.h"

#include <cstdlib>

namespace yox::qt {

namespace {
template <class W>
DialogItem Item(const ControlTemplate& row, W* widget) {
    // Keeps the row's address, not a copy; both other pointers refer to the one widget.
    return {&row, widget, widget};
}
} // namespace

DialogItem CreateControl(const ControlTemplate& row, QWidget* dialog, ControlOwner* owner) {
    switch (row.kind) {
    case ControlKind::PushButton:
        return Item(row, new ButtonWidget(row, dialog, owner));
    case ControlKind::StaticText:
        return Item(row, new StaticWidget(row, dialog));
    case ControlKind::StaticIcon: {
        // The row's text is the icon's resource number, not a text to show.
        auto* icon = new StaticWidget(
            ControlTemplate{row.kind, row.id, "", row.x, row.y, row.cx, row.cy, row.style}, dialog);
        // The text is parsed as a decimal number, so "12" loads icon 12; a null text counts as 0.
        icon->SetIconPixmap(
            IconPixmap(LoadIconResource(static_cast<UINT>(std::atoi(row.text ? row.text : "0")))));
        // Pass the caller's row here: the blank-text copy above was a temporary and is already
        // gone.
        return Item(row, icon);
    }
    case ControlKind::GroupBox:
        return Item(row, new GroupBoxWidget(row, dialog));
    case ControlKind::ListBox:
        return Item(row, new ListBoxWidget(row, dialog, owner));
    }
    return {&row, nullptr, nullptr};
}

void PlaceControl(const DialogItem& item, const DialogUnits& units) {
    const ControlTemplate& row = *item.row;
    QSize size(units.ToPixelsX(row.cx), units.ToPixelsY(row.cy));
    if (row.kind == ControlKind::StaticIcon) // an icon control takes its icon's size
        size = QSize(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    item.widget->setGeometry(QRect(QPoint(units.ToPixelsX(row.x), units.ToPixelsY(row.y)), size));
}

// Each lower() goes beneath the one before, so of two frames the later row ends up at the bottom.
void FinishControls(const std::vector<DialogItem>& items) {
    // Frames sit below everything so they never cover what they enclose. Qt's focus chain
    // follows creation order, which is the tab order.
    for (const DialogItem& item : items)
        if (item.row->kind == ControlKind::GroupBox)
            item.widget->lower();
    a11y::NameControls(items);
}

std::vector<DialogItem> BuildControls(const DialogTemplate& t, QWidget* dialog, ControlOwner* owner,
                                      const DialogUnits& units) {
    std::vector<DialogItem> items;
    items.reserve(t.controls.size());
    for (const ControlTemplate& row : t.controls) {
        DialogItem item = CreateControl(row, dialog, owner);
        // The size before the push is the row's index: the third row with id 7 becomes control2_7,
        // distinct even where ids repeat.
        item.widget->setObjectName(QStringLiteral("control%1_%2").arg(items.size()).arg(row.id));
        item.widget->setEnabled(!(row.style & WS_DISABLED));
        PlaceControl(item, units);
        items.push_back(item);
    }
    FinishControls(items);
    return items;
}

} // namespace yox::qt
