// The program's 8-bit text as Qt shows it, and back.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace yox::qt {
QString ToDisplay(std::string_view text);
std::string FromDisplay(const QString& text);
} // namespace yox::qt
