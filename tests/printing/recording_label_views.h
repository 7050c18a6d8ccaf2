#pragma once

// Label sheets, cells and contents for tests without widgets: each view records what the logic
// gave it, and each element says what kind it is.

#include "printing/avery_label.h"
#include "platform/print_page.h"
#include "printing/label_sheet_views.h"
#include "printing/label_text_content.h"
#include "printing/print_element.h"
#include "support/recording_print_canvas.h"

#include <map>
#include <string>
#include <vector>

namespace Skorvan::testing {

class recording_sheet_view final : public label_sheet_view_interface {
public:
    void set_margins(double l, double t) override
    {
        left = l;
        top = t;
    }
    void set_page_size(double w, double h) override
    {
        width = w;
        height = h;
    }
    print_body_grid* body_grid() override { return &grid; }
    void place_cell(print_element*, double, double) override { ++cells_placed; }
    print_element* platform_element() override { return nullptr; }

    double left = -1;
    double top = -1;
    double width = 0;
    double height = 0;
    recording_body_grid grid;
    int cells_placed = 0;
};

class recording_cell_view final : public label_cell_view_interface {
public:
    void set_frame(double, double, double) override {}
    void add_body(print_element&) override {}
    print_element* platform_element() override { return nullptr; }
};

// A content's texts as set, and its own platform element, so a test finds it through the content.
class recording_label_element : public label_text_view, public print_element {
public:
    explicit recording_label_element(std::span<const std::string_view> names) : block_names(names.begin(), names.end()) {}
    void set_text(std::string_view block, const std::string& text) override { texts[std::string(block)] = text; }
    print_element* platform_element() override { return this; }

    std::string text(std::string_view block) const
    {
        const auto found = texts.find(std::string(block));
        return found == texts.end() ? std::string() : found->second;
    }

    std::vector<std::string_view> block_names;
    std::map<std::string, std::string> texts;
};

class recording_label_views final : public label_view_factory {
public:
    std::unique_ptr<label_sheet_view_interface> make_sheet_view(std::string_view) override
    {
        auto view = std::make_unique<recording_sheet_view>();
        last_sheet = view.get();
        return view;
    }
    std::unique_ptr<label_cell_view_interface> make_cell_view(std::string_view) override
    {
        return std::make_unique<recording_cell_view>();
    }
    std::unique_ptr<label_text_view> make_text_view(std::span<const std::string_view> names) override
    {
        auto view = std::make_unique<recording_label_element>(names);
        last_texts = view.get();
        return view;
    }

    // The views last made; they live as long as their sheet or content.
    recording_sheet_view* last_sheet = nullptr;
    recording_label_element* last_texts = nullptr;
};

// What a cell shows: "empty" (no content), "rectangle", the text of one block of a label content,
// or "?" for anything else.
inline std::string content_of(const avery_label& cell, std::string_view block = "position_name")
{
    if (cell.bodies().empty()) {
        return "empty";
    }
    print_element* body = cell.bodies().front().get();
    if (dynamic_cast<print_rectangle*>(body) != nullptr) {
        return "rectangle";
    }
    if (auto* content = dynamic_cast<label_text_content*>(body)) {
        if (auto* texts = dynamic_cast<recording_label_element*>(content->platform_element())) {
            return texts->text(block);
        }
    }
    return "?";
}

}  // namespace Skorvan::testing
