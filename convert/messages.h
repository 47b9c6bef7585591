// Every message the program shows and the titles of its message boxes,
// each written once. The core hands these to its message sink; the window
// shows them as they stand.
#pragma once

#include <string_view>

namespace lht {

// The title every message box carries, but the one untitled message.
inline constexpr std::string_view kBoxTitle = "万象盒";
// What an untitled message box shows as its title: the program's name.
inline constexpr std::string_view kProgramTitle = "量衡通";

// Readings and results (all panels with numbers).
inline constexpr std::string_view kNotANumberMessage = "不是一个合法的数.";  // untitled on the number panel
inline constexpr std::string_view kOutOfRangeMessage = "数值超出范围";

// The digit procedures of the number panel.
// clang-format off
inline constexpr std::string_view kNotBinaryMessage = "你输入的不是二进制数";                     // BinToDec
inline constexpr std::string_view kNotHexadecimalMessage = "输入的数值不符合十六进制格式";         // HexToDec
inline constexpr std::string_view kNotOctalMessage = "你输入的不是八进制数";                       // OctToDec, OctToBin
inline constexpr std::string_view kTooLargeMessage = "您输入的数字太大,本计算器后续版本将提供大数转换功能";  // DecToBin
inline constexpr std::string_view kNotBinaryDigitsMessage = "你输入的数不是二进制数!";            // BinToHex
inline constexpr std::string_view kNoBinaryDigitsMessage = "输入错误!...";                        // BinToHex, empty text
inline constexpr std::string_view kNotHexadecimalDigitsMessage = "你输入的数字不符合十六进制格式";  // HexToBin
// clang-format on

// The date page.
inline constexpr std::string_view kNoDateMessage = "请输入正确的日期";
inline constexpr std::string_view kNoYearMessage = "请输入正确的年份";

}  // namespace lht
