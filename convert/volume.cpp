// Placeholder until the volume table is transcribed.
#include "convert/tables.h"

namespace lht::tables {
namespace {
using namespace cell;
constexpr std::string_view kUnits[] = {"?"};
constexpr Rule kMatrix[] = {eq};
}  // namespace

const UnitTable& volume() {
    static constexpr UnitTable table = makeTable(kUnits, kMatrix);
    return table;
}

}  // namespace lht::tables
