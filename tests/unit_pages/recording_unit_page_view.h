/*
 * Keeps a page's output in memory and feeds a test's input back to it. Page logic writes through
 * the overridden setters, and those that name a control reach its record through at(), so the map
 * holds the latest state while the vectors keep the history. Input runs the other way: type() and
 * check() change what field_text() and is_checked() answer, and click() calls the handler the page
 * installed. Typed and shown text share one field, so whichever came last is what both sides read.
 */
#pragma once

// A device page's view for tests: it keeps what the logic last showed in each control, the texts
// in the order they came, and lets the test type, check and click as a user would.

#include "unit_pages/unit_page_view_interface.h"

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Skorvan::testing {

// The defaults are what a test reads for properties the page never set on a control it did touch:
// visible, enabled and not revealed. An empty glyph_size means that no glyph was set or that the
// last one came without a size.
struct recorded_control {
    std::string text;
    std::uint32_t colour = 0;
    std::string glyph_font;
    std::string glyphs;
    std::uint32_t glyph_colour = 0;
    std::optional<double> glyph_size;
    bool visible = true;
    bool enabled = true;
    bool revealed = false;
};

class recording_unit_page_view final : public unit_page_view_interface {
public:
    void set_text(std::string_view control, const std::string& text, std::uint32_t argb) override
    {
        auto& c = at(control);
        c.text = text;
        c.colour = argb;
        // Logged even when the text is unchanged, so texts_of() shows repeated writes that the
        // control's record cannot.
        texts.emplace_back(control, text);
    }
    void set_glyphs(std::string_view control, std::string_view font, const std::string& glyph_text, std::uint32_t argb,
                    std::optional<double> size) override
    {
        auto& c = at(control);
        c.glyph_font = font;
        c.glyphs = glyph_text;
        c.glyph_colour = argb;
        c.glyph_size = size;
    }
    void set_visible(std::string_view control, bool visible) override
    {
        at(control).visible = visible;
        visibility_writes.emplace_back(control, visible);
    }
    void set_enabled(std::string_view control, bool enabled) override
    {
        at(control).enabled = enabled;
        enabled_writes.emplace_back(control, enabled);
    }
    void set_lamp_image(std::string_view image) override { lamps.emplace_back(image); }
    void show_html(const std::string& html) override
    {
        pages.push_back(html);
        // This makes no record in controls, so operator[] does not find the log view through this
        // call, but texts_of("log_web_view") does.
        texts.emplace_back("log_web_view", html);  // in order with the texts
    }
    void set_revealed(std::string_view control, bool revealed) override { at(control).revealed = revealed; }
    void close_flyout(std::string_view flyout) override { closed_flyouts.emplace_back(flyout); }
    void set_pivot_item_shown(std::string_view item, bool shown) override { pivot_items[std::string(item)] = shown; }

    std::string field_text(std::string_view control) const override
    {
        // A control nobody wrote or typed into reads as empty, so the page may ask for a field at
        // any time. The lookup takes the view as it is, since the map compares with std::less<>.
        const auto found = controls.find(control);
        return found == controls.end() ? std::string() : found->second.text;
    }
    bool is_checked(std::string_view control) const override
    {
        const auto found = checked.find(control);
        return found != checked.end() && found->second;
    }
    void set_action_handler(action_handler handler) override { handler_ = std::move(handler); }

    // The user's side.
    void type(std::string_view control, std::string text) { at(control).text = std::move(text); }
    void click(std::string_view control)
    {
        if (handler_) {
            // Calls a copy, so the running callable survives if the page replaces or clears its
            // handler from inside the call.
            auto handler = handler_;
            handler(control);
        }
    }
    void check(std::string_view control, bool value)
    {
        // Stored before the click, so a handler that asks is_checked() sees the new value.
        checked[std::string(control)] = value;
        click(control);
    }
    bool has_handler() const { return static_cast<bool>(handler_); }

    const recorded_control& operator[](std::string_view control) const
    {
        const auto found = controls.find(control);
        // Throws instead of adding a default record, so a mistyped name or a missing write fails
        // the test.
        if (found == controls.end()) {
            throw std::out_of_range("the page never touched " + std::string(control));
        }
        return found->second;
    }
    // Gives an empty string for an untouched control too, so expecting "" does not prove that the
    // page wrote it.
    std::string text(std::string_view control) const { return field_text(control); }
    std::string lamp() const { return lamps.empty() ? std::string() : lamps.back(); }
    // The texts one control showed, oldest first.
    std::vector<std::string> texts_of(std::string_view control) const
    {
        std::vector<std::string> out;
        for (const auto& [name, text] : texts) {
            if (name == control) {
                out.push_back(text);
            }
        }
        return out;
    }

    std::map<std::string, recorded_control, std::less<>> controls;
    std::map<std::string, bool, std::less<>> checked;
    std::map<std::string, bool, std::less<>> pivot_items;
    std::vector<std::pair<std::string, std::string>> texts;
    std::vector<std::pair<std::string, bool>> visibility_writes;
    std::vector<std::pair<std::string, bool>> enabled_writes;
    std::vector<std::string> lamps;
    std::vector<std::string> pages;
    std::vector<std::string> closed_flyouts;

private:
    recorded_control& at(std::string_view control)
    {
        // A std::string key is built only for a new control. References into a std::map stay valid
        // as others are added.
        auto found = controls.find(control);
        if (found == controls.end()) {
            found = controls.emplace(std::string(control), recorded_control{}).first;
        }
        return found->second;
    }

    action_handler handler_;
};

}  // namespace Skorvan::testing
