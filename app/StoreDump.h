#pragma once
#include <string>
#include <string_view>

namespace app {

// A stored key as the dump prints it: one line, one '=' after it. Plain keys are unchanged;
// a backslash becomes \\, '=' becomes \=, newline, carriage return, tab and NUL become \n, \r,
// \t and \0, and any other control byte, and any byte that is not part of valid UTF-8, becomes
// \xHH (always two hex digits).
std::string EscapeStoreKey(std::string_view key);

} // namespace app
