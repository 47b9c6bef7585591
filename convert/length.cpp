// Placeholder until the length table is transcribed.
#include "convert/tables.h"

namespace lht::tables {
namespace {
using namespace cell;
constexpr std::string_view kUnits[] = {"?"};
constexpr Rule kMatrix[] = {eq};
}  // namespace

const UnitTable& length() {
    static constexpr UnitTable table = makeTable(kUnits, kMatrix);
    return table;
}

}  // namespace lht::tables
