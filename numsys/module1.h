// Conversions between decimal, hexadecimal, binary and octal texts. Digit
// texts are read in ASCII: a full-width digit or letter (１, ｆ) counts as
// the character it stands for.
// Each procedure validates its whole text first; bad input is reported to
// the sink with its own message (title "万象盒", error icon) and the
// procedure returns its rejection result (0 or the empty text). A text
// beyond the procedures' limits gives no result and no message (nullopt):
// the click is then a failed conversion.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "convert/message_sink.h"

namespace lht {

// Longest text the digit procedures take, in characters.
inline constexpr std::size_t kMaxDigitText = 32767;

std::optional<double> BinToDec(std::string_view text, MessageSink& sink);
std::optional<double> HexToDec(std::string_view text, MessageSink& sink);
std::optional<double> OctToDec(std::string_view text, MessageSink& sink);
// The exact binary digits of the whole number FormatWhole makes of the
// value, at any size; -2147483648 to -1 as 32-bit two's complement. A value
// whose general number text shows a "." (2.5, 1.5E+15) is refused with a
// message and gives ""; below -2147483648, or not finite: nullopt.
//   DecToBin(5) -> "101"   DecToBin(1E+15) -> 50 digits   DecToBin(-1) -> thirty-two "1"
std::optional<std::string> DecToBin(double value, MessageSink& sink);

std::optional<std::string> BinToHex(std::string_view text, MessageSink& sink);
std::optional<std::string> HexToBin(std::string_view text, MessageSink& sink);
std::optional<std::string> OctToBin(std::string_view text, MessageSink& sink);

// The double rounded to the nearest integer (ties to even), written as a
// 32-bit signed integer in upper-case hexadecimal or in octal; negatives as
// two's complement. nullopt outside -2147483648 to 2147483647.
//   Hex(255) -> "FF"   Hex(-1) -> "FFFFFFFF"   Hex(2.5) -> "2"   Oct(-1) -> "37777777777"
std::optional<std::string> Hex(double value);
std::optional<std::string> Oct(double value);

// Format(value, "#0") read back as a double: rounded to a whole number, a
// tie going away from zero (0.5 -> 1, 2.5 -> 3, -2.5 -> -3).
double FormatWhole(double value);

}  // namespace lht
