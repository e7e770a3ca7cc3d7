#include "AccessibleNames.h"

#include "Display.h"
#include "Mnemonic.h"
#include "Resources.h"

#include <QWidget>

namespace yox::qt {

namespace {
QString Plain(const char* text) {
    return ToDisplay(WithoutPrefixes(text ? text : ""));
}

// The static text just above a control and overlapping it sideways: the label a sighted user
// reads for it. The nearest such label, or none.
const ControlTemplate* LabelAbove(const std::vector<DialogItem>& items, const ControlTemplate& t) {
    const ControlTemplate* label = nullptr;
    for (const DialogItem& o : items) {
        const ControlTemplate& s = *o.row;
        const int gap = t.y - (s.y + s.cy);
        if (&s != &t && s.kind == ControlKind::StaticText && gap >= 0 && gap < 16 &&
            s.x < t.x + t.cx && s.x + s.cx > t.x && (!label || s.y > label->y))
            label = &s;
    }
    return label;
}

void Name(const std::vector<DialogItem>& items, const DialogItem& c) {
    const ControlTemplate& t = *c.row;
    QString name = Plain(t.text);
    if (t.kind == ControlKind::PushButton) {
        // Buttons that share a caption ("Local", "Remote") are told apart by the innermost
        // group box that encloses them.
        const DialogItem* enclosing = nullptr;
        for (const DialogItem& g : items) {
            const ControlTemplate& b = *g.row;
            if (b.kind != ControlKind::GroupBox)
                continue;
            const bool inside =
                t.x >= b.x && t.y >= b.y && t.x + t.cx <= b.x + b.cx && t.y + t.cy <= b.y + b.cy;
            if (inside && (!enclosing || b.cx * b.cy < enclosing->row->cx * enclosing->row->cy))
                enclosing = &g;
        }
        int sameCaption = 0;
        for (const DialogItem& o : items)
            if (o.row->kind == ControlKind::PushButton && Plain(o.row->text) == name)
                ++sameCaption;
        if (enclosing && sameCaption > 1)
            name = Plain(enclosing->row->text) + QLatin1Char(' ') + name;
    } else if (t.kind == ControlKind::ListBox) {
        // A list is named by the label that precedes it on screen.
        if (const ControlTemplate* label = LabelAbove(items, t))
            name = Plain(label->text);
    } else if (t.kind == ControlKind::StaticIcon) {
        name = QStringLiteral("Program icon");
    } else if (t.kind == ControlKind::StaticText && (t.text == nullptr || *t.text == '\0')) {
        // A pane that shows changing text: its text is what a reader must hear; the label
        // nearest above says what it is.
        if (const ControlTemplate* label = LabelAbove(items, t))
            c.widget->setAccessibleDescription(Plain(label->text));
        return;
    }
    c.widget->setAccessibleName(name);
}
} // namespace

void NameControls(const std::vector<DialogItem>& items) {
    for (const DialogItem& item : items)
        Name(items, item);
}

} // namespace yox::qt
