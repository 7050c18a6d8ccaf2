#pragma once

#include "materials/material_media_element.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace Skorvan {

// Shows one media element at a time, with buttons to flip to the previous and next one. Pictures
// are drawn from the bytes the logic read; a video plays a local file or bytes the logic fetched,
// never an address; a video id shows as plain text beside a link to the service's page.
class media_flip_view final : public QWidget {
public:
    // `video_page_address` is followed by the percent-encoded id to make a video id's link.
    media_flip_view(std::string video_page_address, QWidget* parent = nullptr);

    void clear();
    void add(const material_media_element& element);
    void replace(std::size_t index, const material_media_element& element);
    void remove(std::size_t index);
    void show_element(std::optional<std::size_t> index);

    std::size_t count() const;
    // The page of element `index` (its widget is named by the element's kind).
    QWidget* element_widget(std::size_t index) const;

    // The user flipped to another element.
    std::function<void(std::size_t index)> flipped;
    // The user pressed play on a web video whose bytes have not arrived.
    std::function<void(std::uint64_t element_id)> play_requested;

private:
    QWidget* make_element(const material_media_element& element);
    void update_buttons();

    std::string video_page_address_;
    QStackedWidget* stack_;
    QPushButton* previous_;
    QPushButton* next_;
    QLabel* position_;
    QWidget* empty_;
};

}  // namespace Skorvan
