#pragma once

// Device pages for list-page tests: plain pages (real titles, sort values and units) that also
// write every contract call into a journal, can be told to report a reflash, and run a check when
// they are freed. Pages are named in the journal by the order they were made: "page1", "page2"...
//
//     recording_device_page_factory pages;
//     ...scan...
//     pages.interface_pages[0]->reflashing = true;     // delete is refused from now on
//     EXPECT_THAT(pages.journal, ElementsAre("page1.active", "page1.inactive", "page2.active"));

#include "unit_pages/device_page_factory.h"
#include "unit_pages/plain_device_page.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Skorvan::testing {

using device_page_journal = std::vector<std::string>;

template <class PlainPage>
class recording_device_page final : public PlainPage {
public:
    template <class Unit>
    recording_device_page(Unit unit, std::string name, device_page_journal& journal)
        : PlainPage(std::move(unit)), name_(std::move(name)), journal_(journal)
    {
    }
    ~recording_device_page() override
    {
        journal_.push_back(name_ + ".freed");
        if (on_freed) {
            on_freed();
        }
    }

    void becomes_active() override { journal_.push_back(name_ + ".active"); }
    void becomes_inactive() override { journal_.push_back(name_ + ".inactive"); }
    void destroy() override { journal_.push_back(name_ + ".destroy"); }
    bool is_reflashing() override { return reflashing; }

    const std::string& name() const { return name_; }

    bool reflashing = false;
    std::function<void()> on_freed;

private:
    std::string name_;
    device_page_journal& journal_;
};

using recording_interface_unit_page = recording_device_page<plain_interface_unit_page>;
using recording_firing_unit_page = recording_device_page<plain_firing_unit_page>;

class recording_device_page_factory final : public device_page_factory {
public:
    made_interface_unit_page make_interface_unit_page(std::shared_ptr<DataModels::interface_unit> unit) override
    {
        auto page = std::make_shared<recording_interface_unit_page>(std::move(unit), next_name(), journal);
        interface_pages.push_back(page);
        return made_interface_unit_page{page, page.get(), nullptr};
    }

    made_firing_unit_page make_firing_unit_page(std::shared_ptr<DataModels::firing_unit> unit) override
    {
        auto page = std::make_shared<recording_firing_unit_page>(std::move(unit), next_name(), journal);
        firing_pages.push_back(page);
        return made_firing_unit_page{page, page.get(), nullptr};
    }

    // The pages made so far, in order; they belong to the list page.
    std::vector<std::weak_ptr<recording_interface_unit_page>> interface_pages;
    std::vector<std::weak_ptr<recording_firing_unit_page>> firing_pages;
    device_page_journal journal;

private:
    std::string next_name() { return "page" + std::to_string(++made_); }

    int made_ = 0;
};

}  // namespace Skorvan::testing
