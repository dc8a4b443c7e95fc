#pragma once

// The edge between the program's 1252 byte strings and Qt's Unicode strings.

#include <QString>

#include <string>
#include <string_view>

#include "text/cp1252.h"

namespace vermatik {

inline QString ToQt(std::string_view text) { return QString::fromUtf8(Cp1252ToUtf8(text)); }

inline std::string FromQt(const QString& text) { return Utf8ToCp1252(text.toUtf8().toStdString()); }

}  // namespace vermatik
