/*
 * Sizes a label from its sheet type plus any user adjustments, passes that frame to the view, and
 * then collects content until the label is unloaded.
 */
#include "printing/avery_label.h"

#include <utility>

namespace Skorvan {

avery_label::avery_label(const avery_sheet_type& type, const DataModels::application_settings& app_settings,
                         label_view_factory& views)
    : type_(type),
      app_settings_(&app_settings),
      settings_(app_settings.find_label_settings(type.name)),
      view_(views.make_cell_view(type.label_element_name))
{
    width_ = sheet_length(type.cell_width, settings_ ? settings_->label_width_adj_dips() : 0.0);
    height_ = sheet_length(type.cell_height, settings_ ? settings_->label_height_adj_dips() : 0.0);
    padding_ = type.padding;
    view_->set_frame(width_, height_, padding_);
}

avery_label::~avery_label() = default;

void avery_label::set_body(std::shared_ptr<print_element> body)
{
    if (body == nullptr) {
        return;
    }
    // The view receives only a reference; the shared pointer stored next keeps the element alive
    // alongside it.
    view_->add_body(*body);
    bodies_.push_back(std::move(body));
}

void avery_label::label_unloaded()
{
    // The view and the computed sizes remain after this.
    bodies_.clear();
    settings_.reset();
    app_settings_ = nullptr;
}

}  // namespace Skorvan
