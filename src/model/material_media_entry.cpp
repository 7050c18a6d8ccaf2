/*
 * Reads and writes a media entry through one shared field list, and decides when two entries stand
 * for the same file.
 */
#include "model/material_media_entry.h"

#include "model/json_record.h"
#include "model/text_compare.h"

namespace Skorvan::DataModels {

namespace {

// Serves both directions: the visitor is the writer with a const entry or the reader with a
// mutable one. A field added here is therefore both written and read.
template <class Self, class Visitor>
void members(Self& self, Visitor& v)
{
    v.field("version", self.version)
        .field("media_name", self.media_name)
        .field("original_path", self.original_path)
        .field("guids", self.guids);
}

}  // namespace

void material_media_entry::write_json(json_writer& out) const
{
    members(*this, out);
}

void material_media_entry::read_json(json_reader& in)
{
    members(*this, in);
}

bool material_media_entry_equality_comparer::operator()(const material_media_entry* a, const material_media_entry* b) const
{
    if (!a || !b) {
        return !a && !b;
    }
    // Two entries without a name count as equal even if their paths or guids differ.
    if (!a->media_name || !b->media_name) {
        return !a->media_name && !b->media_name;
    }
    return text_compare::equals_ignore_case(*a->media_name, *b->media_name);
}

}  // namespace Skorvan::DataModels
