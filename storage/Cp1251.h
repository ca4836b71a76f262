#pragma once
// Windows-1251, the 8-bit code page of every text in Flipfield's data files
// and of plug-in self-descriptions, converted to and from UTF-8 here.

#include <string>
#include <string_view>

// Every byte maps to one character and back, the undefined 0x98 included
// (to U+0098, as Windows maps it), so text read from a file is written back
// byte for byte.
std::string Cp1251ToUtf8(std::string_view bytes);

// False when text is not valid UTF-8 or holds a character the code page lacks;
// bytes is left as it was then.
bool Utf8ToCp1251(std::string_view text, std::string& bytes);
