#include <gtest/gtest.h>

#include <string>

#include "platform/core/Printable.h"

namespace {

TEST(Printable, OnlyTextThatCannotDriveATerminalStaysAsItIs) {
    const std::pair<std::string, std::string> cases[] = {
        {"Model/Tank1.json", "Model/Tank1.json"},
        {"Modèle/タンク.json", "Modèle/タンク.json"},  // letters of any language
        {"\x1b]0;title\x07\x1b[2J", "\\x1b]0;title\\x07\\x1b[2J"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"line\nbreak\r\t", "line\\x0abreak\\x0d\\x09"},
        {"back\\slash", "back\\\\slash"},
        {"\x7f", "\\x7f"},
        {"\xc2\x9b"
         "31m",
         "\\xc2\\x9b31m"},                    // a C1 control sequence in UTF-8
        {"\xff\xfe", "\\xff\\xfe"},           // no UTF-8
        {"\xc0\xaf", "\\xc0\\xaf"},           // an overlong "/"
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
        {"\xe2\x82", "\\xe2\\x82"},           // cut short
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(sf::Printable(text), shown) << shown;
}

}  // namespace
