#pragma once
#include <string>
#include <string_view>

namespace sf {

/// `text` fit for one line of a terminal or a log: control characters (a newline included),
/// bytes that are not UTF-8 and backslashes are written as escapes ("\x1b", "\\"), so a name
/// read from a file can neither drive the terminal nor hide what follows it. Other text,
/// any language's letters included, stays as it is.
std::string Printable(std::string_view text);

}  // namespace sf
