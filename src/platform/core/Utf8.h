#pragma once
#include <string>
#include <string_view>

namespace st {

// Text checks for what comes from outside (a hand-edited profile, a script line): JSON output
// needs valid UTF-8, and a key that is not cannot be written back or named in a message as is.
class Utf8 {
public:
    static bool IsValid(std::string_view text);
    // The text unchanged when valid; otherwise each byte that is not part of a valid sequence
    // written as \xNN, so distinct inputs stay distinct and the result is printable UTF-8.
    static std::string Escaped(std::string_view text);
};

}  // namespace st
