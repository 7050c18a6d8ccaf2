#pragma once

// A script page view that remembers what the page last gave each element, counts every call, and
// records each view the page handed over for the grids. Elements never written read as empty and
// not shown.
//
//     recording_script_page_view view;
//     page->attach_view(&view);
//     EXPECT_EQ(view.texts["firing_pulse_textbox"], "0.05");

#include "design/script_page_view_interface.h"
#include "support/recording_print_canvas.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Skorvan::testing {

class recording_script_page_view final : public script_page_view_interface {
public:
    void set_text(std::string_view element, std::string text) override
    {
        ++calls;
        texts[std::string(element)] = std::move(text);
    }
    void set_visible(std::string_view element, bool visible) override
    {
        ++calls;
        visibility[std::string(element)] = visible;
    }
    void set_checked(std::string_view element, bool checked) override
    {
        ++calls;
        checked_[std::string(element)] = checked;
    }
    void set_icon_glyphs(std::string_view element, std::string_view, std::u32string glyphs) override
    {
        ++calls;
        icons[std::string(element)] = std::move(glyphs);
    }
    void set_item_sources(const script_page_item_sources& given) override
    {
        ++calls;
        ++item_source_hand_overs;
        sources.emplace(given);
    }
    void set_cue_count(std::size_t count) override
    {
        ++calls;
        cue_count = count;
    }
    print_canvas& printing_canvas() override { return canvas; }

    bool visible(std::string_view element) const
    {
        const auto found = visibility.find(std::string(element));
        return found != visibility.end() && found->second;
    }
    bool written_visibility(std::string_view element) const { return visibility.contains(std::string(element)); }

    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, bool, std::less<>> visibility;
    std::map<std::string, bool, std::less<>> checked_;
    std::map<std::string, std::u32string, std::less<>> icons;
    std::optional<script_page_item_sources> sources;
    int item_source_hand_overs = 0;
    std::size_t cue_count = 0;
    int calls = 0;
    recording_print_canvas canvas;
};

}  // namespace Skorvan::testing
