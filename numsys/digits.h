// The number panel's digit procedures: digit texts of the binary, octal and
// hexadecimal systems read into doubles and rewritten group by group, and
// doubles written as digits. Digit texts are read in ASCII (asciiNumberText):
// a full-width digit or letter (１, ｆ) counts as the character it stands for.
//
// Every text procedure checks, in this order:
//   1. the length: over kMaxDigitText characters gives nullopt, no message;
//   2. every character: one that is no digit of the system shows the
//      procedure's own message (title "万象盒", error icon) and gives the
//      rejection result, 0 or "";
//   3. its own limits (below): nullopt, no message.
// nullopt makes the press a failed conversion ("数值超出范围"); the panel
// shows that, not the procedure.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "convert/message_sink.h"

namespace lht {

// Longest text the digit procedures take, in characters.
inline constexpr std::size_t kMaxDigitText = 32767;

// The value of a binary digit text; "" is 0. Exact below 2^53, beyond it
// rounded as a sum of doubles. nullopt for a "1" at 1024 or more places
// from the end (leading zeros count for nothing) or a value of 2^1024 or
// more (1024 "1"). Any character but "0" and
// "1": kNotBinaryMessage "你输入的不是二进制数", and 0.
//   BinToDec("1010") -> 10   BinToDec("") -> 0   BinToDec("１０１") -> 5
//   BinToDec("102") -> 0 and the message   BinToDec("1" + 1024 "0") -> nullopt
std::optional<double> BinToDec(std::string_view text, MessageSink& sink);

// The value of a hexadecimal digit text, either letter case; "" is 0.
// nullopt for a text over 256 characters (leading zeros count) or a value
// of 2^1024 or more (256 "F"). Any other character: kNotHexadecimalMessage
// "输入的数值不符合十六进制格式", and 0 (checked before the 256 limit).
//   HexToDec("ff") -> 255   HexToDec("ＦＦ") -> 255   HexToDec("1FFFFFFFFFFFFF") -> 9007199254740991
//   HexToDec("0x1F") -> 0 and the message   HexToDec(257 "0") -> nullopt
std::optional<double> HexToDec(std::string_view text, MessageSink& sink);

// The value of an octal digit text; "" is 0. nullopt for a text over 342
// characters or a value of 2^1024 or more ("2" and 341 "0"). Any character
// but "0" to "7": kNotOctalMessage "你输入的不是八进制数", and 0.
//   OctToDec("777") -> 511   OctToDec("8") -> 0 and the message   OctToDec(343 "0") -> nullopt
std::optional<double> OctToDec(std::string_view text, MessageSink& sink);

// The exact binary digits of the whole number FormatWhole makes of the
// value, at any size; -2147483648 to -1 as 32-bit two's complement. A value
// whose general number text shows a "." (2.5, 1.5E+15) is refused with a
// message, kTooLargeMessage "您输入的数字太大,本计算器后续版本将提供大数转换功能",
// and gives ""; below -2147483648, or not finite: nullopt.
//   DecToBin(5) -> "101"   DecToBin(1E+15) -> 50 digits   DecToBin(-1) -> thirty-two "1"
//   DecToBin(0.5) -> "" and the message   DecToBin(-3E+9) -> nullopt
std::optional<std::string> DecToBin(double value, MessageSink& sink);

// A binary digit text in upper-case hexadecimal, four digits to one, padded
// with zeros on the left to whole groups; no 32-bit limit. "" is refused
// with kNoBinaryDigitsMessage "输入错误!...", any character but "0" and "1"
// with kNotBinaryDigitsMessage "你输入的数不是二进制数!"; both give "".
//   BinToHex("11111") -> "1F"   BinToHex(40 "1") -> ten "F"   BinToHex("2") -> "" and the message
std::optional<std::string> BinToHex(std::string_view text, MessageSink& sink);

// A hexadecimal digit text, either letter case, in binary: four digits for
// each, leading zeros kept; "" gives "". Any other character:
// kNotHexadecimalDigitsMessage "你输入的数字不符合十六进制格式", and "".
//   HexToBin("1F") -> "00011111"   HexToBin("ａ") -> "1010"   HexToBin("G") -> "" and the message
std::optional<std::string> HexToBin(std::string_view text, MessageSink& sink);

// An octal digit text in binary: three digits for each, leading zeros kept;
// "" gives "". Any character but "0" to "7": kNotOctalMessage
// "你输入的不是八进制数", and "".
//   OctToBin("17") -> "001111"   OctToBin("8") -> "" and the message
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
