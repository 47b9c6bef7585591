#include "numsys/panel.h"

#include "convert/engine.h"
#include "convert/textrules.h"
#include "numsys/module1.h"

namespace lht {
namespace {

// One cell of the action table: the new output text, or nullopt when the
// output box keeps its text. Every routine gets the input as a read-only
// view, so its own upper-casing works on a copy.
using Action = std::optional<std::string> (*)(std::string_view input, MessageSink& sink);
using Reader = std::optional<double> (*)(std::string_view, MessageSink&);
using Writer = std::optional<std::string> (*)(double);
using Rewriter = std::optional<std::string> (*)(std::string_view, MessageSink&);

// A failed conversion: beyond 32 bits or beyond a routine's limits.
std::nullopt_t failed(MessageSink& sink) {
    sink.show(failureMessage(ReadError::OutOfRange));
    return std::nullopt;
}

std::optional<std::string> orFailed(std::optional<std::string> text, MessageSink& sink) {
    if (!text) return failed(sink);
    return text;
}

// The one message of this panel without the "万象盒" title.
std::nullopt_t notANumber(MessageSink& sink) {
    sink.show({"不是一个合法的数.", std::string(), MessageIcon::Error});
    return std::nullopt;
}

std::optional<std::string> decimalText(double v) { return CStr(v); }

std::optional<std::string> copyText(std::string_view input, MessageSink&) {
    return std::string(input);
}

// A digit text read into a double by one routine, then written by another.
// A routine's rejection (0) is written like any other value.
template <Reader read, Writer write>
std::optional<std::string> through(std::string_view input, MessageSink& sink) {
    const std::optional<double> v = read(input, sink);
    if (!v) return failed(sink);
    return orFailed(write(*v), sink);
}

// A digit text rewritten group by group; a rejection writes the empty text.
template <Rewriter rewrite>
std::optional<std::string> grouped(std::string_view input, MessageSink& sink) {
    return orFailed(rewrite(input, sink), sink);
}

// Decimal input to Hex or Oct: a text that is no number is refused with
// the untitled message.
template <Writer write>
std::optional<std::string> decimalTo(std::string_view input, MessageSink& sink) {
    if (!IsNumeric(input)) return notANumber(sink);
    return orFailed(write(CDbl(input).value), sink);
}

// Decimal input to binary: a text that is no number does nothing at all.
std::optional<std::string> decimalToBinary(std::string_view input, MessageSink& sink) {
    if (!IsNumeric(input)) return std::nullopt;
    return orFailed(DecToBin(CDbl(input).value, sink), sink);
}

// Rows: source list; columns: target list; both in kNumberSystems order.
constexpr Action kActions[4][4] = {
    //                 十进制数                         十六进制数                 二进制数                八进制数
    /* 十进制数   */ {copyText,                       decimalTo<Hex>,           decimalToBinary,       decimalTo<Oct>},
    /* 十六进制数 */ {through<HexToDec, decimalText>, copyText,                 grouped<HexToBin>,     through<HexToDec, Oct>},
    /* 二进制数   */ {through<BinToDec, decimalText>, grouped<BinToHex>,        copyText,              through<BinToDec, Oct>},
    /* 八进制数   */ {through<OctToDec, decimalText>, through<OctToDec, Hex>,   grouped<OctToBin>,     copyText},
};

std::optional<std::size_t> findSystem(std::string_view text) {
    for (std::size_t i = 0; i < std::size(kNumberSystems); ++i)
        if (kNumberSystems[i] == text) return i;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> convertNumber(std::string_view from, std::string_view to,
                                         std::string_view input, MessageSink& sink) {
    const auto i = findSystem(from);
    if (!i) return std::nullopt;
    const auto j = findSystem(to);
    if (!j) return std::nullopt;
    return kActions[*i][*j](input, sink);
}

}  // namespace lht
