#pragma once

// One label of an Avery sheet: a frame of the sheet type's size, corrected by the user's width and
// height adjustments when the cell is made, holding the content a host gives it. The two kinds
// are avery_label_j8165 and avery_label_l7654; a sheet takes only its own kind.

#include "model/application_settings.h"
#include "printing/avery_sheet_type.h"
#include "printing/label_interface.h"
#include "printing/label_sheet_views.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Skorvan {

class avery_label : public label_interface {
public:
    ~avery_label() override;
    avery_label(const avery_label&) = delete;
    avery_label& operator=(const avery_label&) = delete;

    void set_body(std::shared_ptr<print_element> body) override;
    // The cell has left the live layout with its sheet: it lets go of its content and settings.
    void label_unloaded();

    const avery_sheet_type& sheet_type() const { return type_; }
    double width() const { return width_; }
    double height() const { return height_; }
    double padding() const { return padding_; }
    const std::vector<std::shared_ptr<print_element>>& bodies() const { return bodies_; }
    bool holds_settings() const { return app_settings_ != nullptr; }
    print_element* platform_element() { return view_->platform_element(); }

protected:
    avery_label(const avery_sheet_type& type, const DataModels::application_settings& app_settings,
                label_view_factory& views);

private:
    const avery_sheet_type& type_;
    const DataModels::application_settings* app_settings_;
    // None when the settings hold no record for the sheet type: no adjustments.
    std::shared_ptr<DataModels::label_settings> settings_;
    double width_ = 0;
    double height_ = 0;
    double padding_ = 0;
    std::unique_ptr<label_cell_view_interface> view_;
    // After the view: the contents' elements go before the cell's.
    std::vector<std::shared_ptr<print_element>> bodies_;
};

}  // namespace Skorvan
