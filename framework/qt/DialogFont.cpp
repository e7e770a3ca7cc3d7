#include "DialogFont.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

namespace yox::qt {

DialogUnits ScreenDialogUnits() {
    DialogUnits units;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        units.scale = screen->logicalDotsPerInchX() / 96.0;
    return units;
}

QFont DialogFont(const FontTemplate& font) {
    // The template's face is absent on Linux; these stand-ins fit every caption into its
    // control at the original base units (the layout tests measure it).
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

} // namespace yox::qt
