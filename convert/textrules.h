// The four text rules by which the whole program turns texts into numbers and
// numbers into texts. Standard C++ only; results never depend on the locale.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lht {

// Why a text could not be turned into a number.
enum class ReadError {
    None,        // read fine
    NotANumber,  // strict reading: the text is not one number
    OutOfRange,  // the number lies beyond the largest finite double
};

struct Reading {
    double value = 0.0;
    ReadError error = ReadError::None;
    bool ok() const { return error == ReadError::None; }
};

// Number text as a Chinese input method types it, rewritten in ASCII before
// any reading: the full-width forms U+FF01 to U+FF5E become the ASCII
// characters they stand for (digits, signs, "．", "，", "Ｅ", "＆Ｈ", "Ａ" to
// "Ｆ"), the ideographic full stop "。" becomes ".", the minus sign U+2212
// becomes "-", and the ideographic space U+3000 and the no-break space
// U+00A0 become a space. Every other character stays as it is. Returns text
// itself when it holds none of these (every ASCII text), else a view of
// storage, which then holds the rewritten text.
//   "１２．５" -> "12.5"   "１。５" -> "1.5"   "－３" -> "-3"   "ｆｆ" -> "ff"
//   "　７　" -> " 7 "      "千 克" -> "千 克"  "（" -> "("
std::string_view asciiNumberText(std::string_view text, std::string& storage);

// The readings below, the digit procedures and the date reader all read
// their text through asciiNumberText, so "１２" reads as "12" does.

// Leading-number reading. Spaces, tabs and line feeds are removed wherever
// they stand; then the longest beginning of the form [+-]digits[.digits]
// [E[+-]digits] is read ("." is the only decimal point). "&H…" and "&O…"
// are read as non-negative hexadecimal and octal integers. A text without a
// number reads 0. Fails only with OutOfRange.
//   Val("12abc") -> 12     Val("1 000") -> 1000   Val("-.5") -> -0.5
//   Val("1,5")   -> 1      Val("1e")    -> 1      Val("--5") -> 0
//   Val("&HFF")  -> 255    Val("1e309") -> OutOfRange
Reading Val(std::string_view text);

// Strict number reading: apart from blanks (space, tab) at either end, the
// whole text is one number: [+-]digits[.digits][E[+-]digits]. "." is the
// decimal point; "," may stand between two digits of the integer part as a
// thousands separator. At least one digit is needed before the exponent.
//   CDbl("1,234.5") -> 1234.5   CDbl("1,5") -> 15   CDbl(" 7 ") -> 7
//   CDbl("")   -> NotANumber    CDbl("12abc") -> NotANumber
//   CDbl("1e") -> NotANumber    CDbl("1e400") -> OutOfRange
Reading CDbl(std::string_view text);

// Numeric test: true exactly when CDbl reads the text.
bool IsNumeric(std::string_view text);

// General number text: 15 significant digits, trailing zeros dropped, plain
// notation for decimal exponents -4 to 14 and scientific notation otherwise.
// Zero of either sign gives "0".
//   CStr(0.0001) -> "0.0001"   CStr(0.00005) -> "5E-05"   CStr(1e15) -> "1E+15"
//   CStr(123456789012345678.0) -> "1.23456789012346E+17"  CStr(1.0/3) -> "0.333333333333333"
std::string CStr(double v);

// Number of characters (code points) of a UTF-8 text.
std::size_t charCount(std::string_view utf8);

}  // namespace lht
