#pragma once
// Windows-1252, the code page the batch files are written in.
#include <string>
#include <string_view>

// Decodes Windows-1252 text to UTF-8. The five bytes the code page leaves
// undefined become the control characters of the same number, as on Windows.
std::string Windows1252ToUtf8(std::string_view text);
