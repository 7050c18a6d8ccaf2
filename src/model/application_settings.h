#pragma once

#include "model/label_settings.h"
#include "model/observable_collection.h"

#include <memory>
#include <string_view>

namespace Skorvan {
class json_writer;
class json_reader;
}  // namespace Skorvan

namespace Skorvan::DataModels {

// The persistent settings: the print adjustments of each label sheet type.
class application_settings {
public:
    application_settings() = default;

    observable_collection<label_settings> labels_settings;

    // The first entry whose type equals `label_type` exactly (case-sensitive), or none.
    std::shared_ptr<label_settings> find_label_settings(std::string_view label_type) const;

    void write_json(json_writer& out) const;
    void read_json(json_reader& in);
};

}  // namespace Skorvan::DataModels
