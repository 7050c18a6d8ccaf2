#include "model/material_media_entry.h"

#include "model/json_record.h"
#include "model/text_compare.h"

namespace Skorvan::DataModels {

void material_media_entry::write_json(json_writer& out) const
{
    out.field("version", version).field("media_name", media_name).field("original_path", original_path).field("guids", guids);
}

void material_media_entry::read_json(json_reader& in)
{
    in.field("version", version).field("media_name", media_name).field("original_path", original_path).field("guids", guids);
}

bool material_media_entry_equality_comparer::operator()(const material_media_entry* a, const material_media_entry* b) const
{
    if (!a || !b) {
        return !a && !b;
    }
    if (!a->media_name || !b->media_name) {
        return !a->media_name && !b->media_name;
    }
    return text_compare::equals_ignore_case(*a->media_name, *b->media_name);
}

}  // namespace Skorvan::DataModels
