#include "model/colour.h"

#include "model/json_record.h"

namespace Skorvan::DataModels {

void colour::write_json(json_writer& out) const
{
    out.field("r", r).field("g", g).field("b", b).field("a", a);
}

void colour::read_json(json_reader& in)
{
    in.field("r", r).field("g", g).field("b", b).field("a", a);
}

}  // namespace Skorvan::DataModels
