/*
 * Writes and reads a colour through one member list, so both directions use the same keys.
 */
#include "model/colour.h"

#include "model/json_record.h"

namespace Skorvan::DataModels {

namespace {

// Self deduces as const colour when writing and as mutable colour when reading.
template <class Self, class Visitor>
void members(Self& self, Visitor& v)
{
    v.field("r", self.r)
        .field("g", self.g)
        .field("b", self.b)
        .field("a", self.a);
}

}  // namespace

void colour::write_json(json_writer& out) const
{
    members(*this, out);
}

void colour::read_json(json_reader& in)
{
    members(*this, in);
}

}  // namespace Skorvan::DataModels
