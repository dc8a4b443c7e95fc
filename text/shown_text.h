#pragma once

// A name or a line quoted in a message for a terminal, a console or a log: its control
// characters show as escapes, so that a file name or an input line can neither end the message
// line early, forge another one, nor send the terminal a command (ESC). NUL shows as \0, tab,
// line feed and carriage return as \t, \n and \r, every other byte below 0x20 and DEL as \xHH
// (ESC as \x1B); all other bytes pass unchanged, in 1252 texts and UTF-8 alike.

#include <string>
#include <string_view>

namespace vermatik {

void AppendShown(std::string& out, std::string_view text);
std::string ShownText(std::string_view text);

}  // namespace vermatik
