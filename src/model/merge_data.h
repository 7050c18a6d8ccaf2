#pragma once

#include "model/merge_value.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Skorvan::DataModels {

// Tag name to value; names match exactly (case-sensitive). An entry may hold no value (nullptr).
using merge_values = std::map<std::string, std::shared_ptr<const merge_value>, std::less<>>;

// A merge source: the values its tags are replaced by. Sources share the caller's dictionary.
//
//     merge_data::merge_string({document, page}, "Page [[PAGE_NUMBER]] of [[TITLE:C]]")
//
// A tag is "[[", a name, optionally ":" and options, "]]". A tag no source holds stays as it is
// written; a value's text is inserted as it is and never scanned again.
class merge_data {
public:
    enum tag_state : std::int32_t {
        TAG_STATE_WAIT_OPEN_BRACE1 = 0,
        TAG_STATE_EXPECT_OPEN_BRACE2 = 1,
        TAG_STATE_WAIT_CLOSE_BRACE1_OR_COLON = 2,
        TAG_STATE_WAIT_CLOSE_BRACE1 = 3,
        TAG_STATE_EXPECT_CLOSE_BRACE2 = 4,
    };

    class merge_data_tag {
    public:
        merge_data_tag(std::string tag_name, std::string options, std::int32_t tag_start, std::int32_t tag_end)
            : tag_name(std::move(tag_name)), options(std::move(options)), tag_start(tag_start), tag_end(tag_end)
        {
        }

        std::string tag_name;    // trimmed, may be empty
        std::string options;     // trimmed, empty without a colon
        std::int32_t tag_start;  // index of the first "["
        std::int32_t tag_end;    // index of the last "]"
    };

    virtual ~merge_data() = default;

    // The first source in list order that holds a value for a tag supplies it; null sources are
    // passed over.
    static std::string merge_string(const std::vector<std::shared_ptr<const merge_data>>& data_list, std::string_view src);

protected:
    explicit merge_data(std::shared_ptr<merge_values> values);

    std::shared_ptr<merge_values> values;

private:
    static std::optional<merge_data_tag> find_tag(std::string_view src, std::size_t offset);
    static std::shared_ptr<const merge_value> find_value(const std::vector<std::shared_ptr<const merge_data>>& data_list,
                                                         const std::string& name);
};

class merge_record_data;

// A page's source: its own values (page number, group values) and the records laid on it.
class merge_page_data : public merge_data {
public:
    merge_page_data(std::shared_ptr<merge_values> values, std::vector<std::shared_ptr<merge_record_data>> record_data_list)
        : merge_data(std::move(values)), record_data_list(std::move(record_data_list))
    {
    }

    const std::vector<std::shared_ptr<merge_record_data>>& records() const { return record_data_list; }

private:
    std::vector<std::shared_ptr<merge_record_data>> record_data_list;
};

// A document's source: the values of the whole document, and its pages.
class merge_document_data : public merge_data {
public:
    merge_document_data(std::shared_ptr<merge_values> values, std::vector<std::shared_ptr<merge_page_data>> page_data_list)
        : merge_data(std::move(values)), page_data_list(std::move(page_data_list))
    {
    }

    std::vector<std::shared_ptr<merge_page_data>> page_data_list;
};

}  // namespace Skorvan::DataModels
