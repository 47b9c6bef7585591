/*
 * Answers each digit conversion with nullopt, the failed conversion of the header, without reading
 * the input or showing a message. numsys/digits.cpp defines the same functions in the same
 * namespace, so one program can link only one of the two.
 */
#include "numsys/module1.h"

namespace lht {
std::optional<double> BinToDec(std::string_view, MessageSink&) { return std::nullopt; }
std::optional<double> HexToDec(std::string_view, MessageSink&) { return std::nullopt; }
std::optional<double> OctToDec(std::string_view, MessageSink&) { return std::nullopt; }
std::optional<std::string> DecToBin(double, MessageSink&) { return std::nullopt; }
std::optional<std::string> BinToHex(std::string_view, MessageSink&) { return std::nullopt; }
std::optional<std::string> HexToBin(std::string_view, MessageSink&) { return std::nullopt; }
std::optional<std::string> OctToBin(std::string_view, MessageSink&) { return std::nullopt; }
std::optional<std::string> Hex(double) { return std::nullopt; }
std::optional<std::string> Oct(double) { return std::nullopt; }
double FormatWhole(double v) { return v; }
}  // namespace lht
