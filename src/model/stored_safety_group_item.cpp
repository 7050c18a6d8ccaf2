/*
 * Writes and reads a safety group as JSON through one shared field list, so both directions use
 * the same names in the same order.
 */
#include "model/stored_safety_group_item.h"

#include "model/json_record.h"

namespace Skorvan::DataModels {

namespace {

template <class Self, class Visitor>
void members(Self& self, Visitor& v)
{
    v.field("group_name", self.group_name)
        .field("group_number", self.group_number);
}

}  // namespace

template <class Name>
void stored_safety_group_item<Name>::write_json(json_writer& out) const
{
    members(*this, out);
}

template <class Name>
void stored_safety_group_item<Name>::read_json(json_reader& in)
{
    members(*this, in);
}

// The member bodies are visible only here, so another name type needs its own instantiation.
template struct stored_safety_group_item<std::string>;
template struct stored_safety_group_item<std::optional<std::string>>;

}  // namespace Skorvan::DataModels
