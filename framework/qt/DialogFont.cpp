// The dialog font on Linux: a stand-in for the template's face, at a size where every caption
// of the template fits inside its control.
#include "DialogFont.h"

#include "DialogRules.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace yox::qt {

DialogUnits ScreenDialogUnits() {
    DialogUnits units;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        units.scale = screen->logicalDotsPerInchX() / 96.0;
    return units;
}

namespace {
// The template's face is absent on Linux. The first two have its metrics, so every caption
// fits at the template's size; the last is wider and may need a smaller size.
QFont StandIn(const FontTemplate& font) {
    static const char* const substitutes[] = {"Liberation Sans", "Arimo", "DejaVu Sans"};
    QString family = QString::fromLatin1(font.face);
    const QStringList families = QFontDatabase::families();
    if (!families.contains(family)) {
        for (const char* candidate : substitutes) {
            if (families.contains(QString::fromLatin1(candidate))) {
                family = QString::fromLatin1(candidate);
                break;
            }
        }
    }
    QFont qfont(family);
    qfont.setPointSizeF(font.pointSize);
    qfont.setStyleStrategy(QFont::PreferAntialias);
    return qfont;
}

// Each caption in the room its control draws it in: a button's contents, a group box's top
// edge after its indent, a static's whole rectangle; on one line unless the button is
// multi-line.
bool CaptionsFit(const QFont& font, const DialogTemplate& t, const DialogUnits& du) {
    const QFontMetrics metrics(font);
    const QStyle* style = QApplication::style();
    for (const ControlTemplate& c : t.controls) {
        if (!c.text || !*c.text || c.kind == ControlKind::StaticIcon)
            continue;
        QRect room(0, 0, du.ToPixelsX(c.cx), du.ToPixelsY(c.cy));
        int flags = Qt::TextShowMnemonic;
        if (c.kind == ControlKind::PushButton) {
            QStyleOptionButton option;
            option.rect = room;
            option.fontMetrics = metrics;
            room = style->subElementRect(QStyle::SE_PushButtonContents, &option, nullptr);
            if (c.style & BS_MULTILINE)
                flags |= Qt::TextWordWrap;
        } else if (c.kind == ControlKind::GroupBox) {
            room.adjust(metrics.averageCharWidth() + 2, 0, 0, 0);
        } else if (c.style & SS_NOPREFIX) {
            flags = 0;
        }
        const QRect need = metrics.boundingRect(room, flags, QString::fromLatin1(c.text));
        if (need.width() > room.width() || need.height() > room.height())
            return false;
    }
    return true;
}

// The whole rows that the shortest list of the template shows in this font and these units,
// as the list lays out its rows; -1 for a template without a list.
int ListRows(const QFont& font, const DialogTemplate& t, const DialogUnits& du) {
    QListWidget probe; // never shown
    probe.setFont(font);
    probe.setUniformItemSizes(true);
    probe.addItem(QStringLiteral("Xg"));
    const int row = std::max(probe.sizeHintForRow(0), 1);
    int rows = -1;
    for (const ControlTemplate& c : t.controls) {
        if (c.kind != ControlKind::ListBox)
            continue;
        const int inside = du.ToPixelsY(c.cy) - 2 * probe.frameWidth();
        rows = rows < 0 ? inside / row : std::min(rows, inside / row);
    }
    return rows;
}
} // namespace

QFont DialogFont(const DialogTemplate& t, const DialogUnits& du) {
    // Measured once for each template and scale: the fonts and the screen do not change during
    // a run.
    static std::vector<std::tuple<const DialogTemplate*, double, qreal>> sizes;
    QFont font = StandIn(t.font);
    for (const auto& [known, scale, size] : sizes) {
        if (known == &t && scale == du.scale) {
            font.setPointSizeF(size);
            return font;
        }
    }
    const DialogUnits normal = ScreenDialogUnits();
    const double shrink = std::min(1.0, du.scale / normal.scale);
    int rows = -1;
    if (shrink < 1.0) {
        // Text does not shrink in proportion to its size: start there, then look as at the
        // normal size, with the rows of the lists too.
        const QFont atNormal = DialogFont(t, normal);
        rows = ListRows(atNormal, t, normal);
        font.setPointSizeF(atNormal.pointSizeF() * shrink);
    }
    // In quarter points; a list keeps the rows it shows at the normal size.
    QFont probe = font;
    font.setPointSizeF(CaptionFittingSize(font.pointSizeF(), 0.25, [&](double size) {
        probe.setPointSizeF(size);
        return CaptionsFit(probe, t, du) && (rows <= 0 || ListRows(probe, t, du) >= rows);
    }));
    sizes.emplace_back(&t, du.scale, font.pointSizeF());
    return font;
}

} // namespace yox::qt
