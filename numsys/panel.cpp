#include "numsys/panel.h"

#include "convert/engine.h"
#include "convert/textrules.h"
#include "numsys/digits.h"

namespace lht {
namespace {

// One cell of the action table: what becomes of the output box. Every
// routine gets the input as a read-only view, so its own upper-casing works
// on a copy.
using Action = BoxUpdate (*)(std::string_view input, MessageSink& sink);
using Reader = std::optional<double> (*)(std::string_view, MessageSink&);
using Writer = std::optional<std::string> (*)(double);
using Rewriter = std::optional<std::string> (*)(std::string_view, MessageSink&);

// A failed conversion: beyond 32 bits or beyond a routine's limits.
BoxUpdate failed(MessageSink& sink) {
    sink.show(failureMessage(ReadError::OutOfRange));
    return BoxUpdate::keep();
}

BoxUpdate orFailed(std::optional<std::string> text, MessageSink& sink) {
    if (!text) return failed(sink);
    return BoxUpdate::write(std::move(*text));
}

// The one message of this panel without the "万象盒" title.
BoxUpdate notANumber(MessageSink& sink) {
    sink.show({std::string(kNotANumberMessage), std::string(), MessageIcon::Error});
    return BoxUpdate::keep();
}

std::optional<std::string> decimalText(double v) { return CStr(v); }

BoxUpdate copyText(std::string_view, MessageSink&) { return BoxUpdate::copyInput(); }

// A digit text read into a double by one routine, then written by another.
// A routine's rejection (0) is written like any other value.
template <Reader read, Writer write>
BoxUpdate through(std::string_view input, MessageSink& sink) {
    const std::optional<double> v = read(input, sink);
    if (!v) return failed(sink);
    return orFailed(write(*v), sink);
}

// A digit text rewritten group by group; a rejection writes the empty text.
template <Rewriter rewrite>
BoxUpdate grouped(std::string_view input, MessageSink& sink) {
    return orFailed(rewrite(input, sink), sink);
}

// Decimal input to Hex or Oct: a text that is no number is refused with
// the untitled message.
template <Writer write>
BoxUpdate decimalTo(std::string_view input, MessageSink& sink) {
    if (!IsNumeric(input)) return notANumber(sink);
    return orFailed(write(CDbl(input).value), sink);
}

// Decimal input to binary: a text that is no number does nothing at all.
BoxUpdate decimalToBinary(std::string_view input, MessageSink& sink) {
    if (!IsNumeric(input)) return BoxUpdate::keep();
    return orFailed(DecToBin(CDbl(input).value, sink), sink);
}

// Rows: source list; columns: target list; both in kNumberSystems order.
// clang-format off
constexpr Action kActions[4][4] = {
    //                 十进制数                         十六进制数                 二进制数                八进制数
    /* 十进制数   */ {copyText,                       decimalTo<Hex>,           decimalToBinary,       decimalTo<Oct>},
    /* 十六进制数 */ {through<HexToDec, decimalText>, copyText,                 grouped<HexToBin>,     through<HexToDec, Oct>},
    /* 二进制数   */ {through<BinToDec, decimalText>, grouped<BinToHex>,        copyText,              through<BinToDec, Oct>},
    /* 八进制数   */ {through<OctToDec, decimalText>, through<OctToDec, Hex>,   grouped<OctToBin>,     copyText},
};
// clang-format on

std::optional<std::size_t> findSystem(std::string_view text) {
    for (std::size_t i = 0; i < std::size(kNumberSystems); ++i)
        if (kNumberSystems[i] == text) return i;
    return std::nullopt;
}

}  // namespace

BoxUpdate convertNumber(std::string_view from, std::string_view to, std::string_view input, MessageSink& sink) {
    const auto i = findSystem(from);
    if (!i) return BoxUpdate::keep();
    const auto j = findSystem(to);
    if (!j) return BoxUpdate::keep();
    return kActions[*i][*j](input, sink);
}

}  // namespace lht
