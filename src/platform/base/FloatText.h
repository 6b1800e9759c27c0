#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The shortest text that reads back as the same 32-bit float, in the form std::to_chars gives
// it (fixed or scientific, whichever is shorter, fixed on a tie): 1, 0.5, 0.0625, 1e+10. It is
// std::to_chars where the standard library has it for floats: the sound lines of every run
// print two of these, and to_chars is some twenty times quicker than the printed form.
std::string ShortestFloatText(float value);
// The same text made from printf and strtof, for a standard library without float to_chars
// (the web build's).
std::string PrintedShortestFloatText(float value);

// A float written as from_chars reads one (no leading space or '+'); nothing when the whole
// text is not a number.
std::optional<float> ParseFloat(std::string_view text);

}  // namespace platform
