#pragma once

// A page that writes every contract call into a shared journal, so tests can check the order in
// which a navigation host tells its pages.

#include "platform/ui_interface.h"

#include <string>
#include <utility>
#include <vector>

namespace Skorvan::testing {

using page_journal = std::vector<std::string>;

class recording_page : public ui_interface {
public:
    recording_page(std::string name, page_journal& journal) : name_(std::move(name)), journal_(journal) {}

    std::int32_t get_sort_value() override { return 0; }
    std::string get_display_name() override { return name_; }
    void becomes_active() override { journal_.push_back(name_ + ".active"); }
    void becomes_inactive() override { journal_.push_back(name_ + ".inactive"); }
    void destroy() override { journal_.push_back(name_ + ".destroy"); }

private:
    std::string name_;
    page_journal& journal_;
};

}  // namespace Skorvan::testing
