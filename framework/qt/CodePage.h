// The program's 8-bit text as Qt shows it, and back.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace yox::qt {
QString FromCodePage(std::string_view text);
std::string ToCodePage(const QString& text);
} // namespace yox::qt
