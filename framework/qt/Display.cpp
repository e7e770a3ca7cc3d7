/*
 * Converts text between Latin-1 bytes and QString, one byte per character; characters above U+00FF
 * do not survive FromDisplay.
 */
#include "Display.h"

namespace yox::qt {

QString ToDisplay(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromDisplay(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace yox::qt
