/*
 * Keeps the label settings, looks one up by type and passes them to and from JSON through one
 * field list.
 */
#include "model/application_settings.h"

#include "model/json_record.h"

namespace Skorvan::DataModels {

namespace {

// Self is const when writing and mutable when reading.
template <class Self, class Visitor>
void members(Self& self, Visitor& v)
{
    v.field("labels_settings", self.labels_settings);
}

}  // namespace

std::shared_ptr<label_settings> application_settings::find_label_settings(std::string_view label_type) const
{
    // Empty entries are skipped. The result shares the stored entry, so changing it changes these
    // settings.
    for (const auto& entry : labels_settings) {
        if (entry && entry->label_type() == label_type) {
            return entry;
        }
    }
    return nullptr;
}

void application_settings::write_json(json_writer& out) const
{
    members(*this, out);
}

void application_settings::read_json(json_reader& in)
{
    members(*this, in);
}

}  // namespace Skorvan::DataModels
