// The media flip view offscreen: what each kind of element shows, the flip buttons and the play
// button of a web video whose bytes have not arrived.
#include "materials/qt/media_flip_view.h"

#include "platform_qt/qt_test_application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <memory>
#include <optional>
#include <vector>

namespace Skorvan {
namespace {

using kind = material_media_element::kind;
using ::testing::ElementsAre;

// Copies the content into a new vector behind a pointer to const, so whoever holds the pointer
// shares the bytes and can't change them.
std::shared_ptr<const std::vector<std::uint8_t>> bytes_of(const QByteArray& content)
{
    return std::make_shared<const std::vector<std::uint8_t>>(content.begin(), content.end());
}

// Encodes the image in memory: the QBuffer writes straight into `content`, so the result holds a
// complete PNG that a picture reader can decode.
QByteArray png_picture()
{
    QImage image(8, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray content;
    QBuffer out(&content);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "PNG");
    return content;
}

// With no content given, `bytes` is left as the element was built, which is how the tests describe
// a medium that has no data yet.
material_media_element element(std::uint64_t id, kind k, std::string text, QByteArray content = {})
{
    material_media_element e;
    e.id = id;
    e.element_kind = k;
    e.text = std::move(text);
    if (!content.isEmpty()) {
        e.bytes = bytes_of(content);
    }
    return e;
}

class media_flip_view_test : public ::testing::Test {
protected:
    media_flip_view_test()
    {
        // The callbacks only record. `flips` takes element indexes and `plays` takes element ids,
        // so a mix-up of the two shows in the expected values.
        view.flipped = [this](std::size_t index) { flips.push_back(index); };
        view.play_requested = [this](std::uint64_t id) { plays.push_back(id); };
    }
    // Runs before the members are destroyed, so events the view left posted are handled while it
    // is still alive.
    ~media_flip_view_test() override { testing::process_posted_events(); }

    // The name must be the object name of a button somewhere below the view, since the search
    // result is dereferenced at once.
    QPushButton& button(const char* name) const { return *view.findChild<QPushButton*>(QString::fromUtf8(name)); }

    // Declared ahead of the view because members are built in order and Qt needs its application
    // object before the first widget.
    QApplication& app = testing::qt_test_application();
    media_flip_view view{"https://video.example/watch?v="};
    std::vector<std::size_t> flips;
    std::vector<std::uint64_t> plays;
};

TEST_F(media_flip_view_test, each_kind_shows_what_the_logic_decided)
{
    view.add(element(1, kind::picture, "red.png", png_picture()));
    view.add(element(2, kind::picture, "junk.png", "not a picture"));
    view.add(element(3, kind::unavailable, "https://gone.example/x.png"));
    view.add(element(4, kind::loading, "https://slow.example/y.png"));
    ASSERT_EQ(view.count(), 4U);

    auto* picture = view.element_widget(0)->findChild<QLabel*>(QStringLiteral("media_picture_image"));
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->pixmap().isNull());
    EXPECT_EQ(view.element_widget(1)->objectName(), QStringLiteral("media_unavailable")) << "bytes no picture reader takes";
    EXPECT_EQ(view.element_widget(2)->objectName(), QStringLiteral("media_unavailable"));
    EXPECT_EQ(view.element_widget(3)->objectName(), QStringLiteral("media_loading"));

    // The replacement may bring a different widget, so the test asks for the one at index 3 again
    // afterwards.
    view.replace(3, element(4, kind::video_link, "<b>id</b>"));
    const QLabel* link = view.element_widget(3)->findChild<QLabel*>(QStringLiteral("media_video_link_address"));
    ASSERT_NE(link, nullptr);
    EXPECT_THAT(link->text().toStdString(), ::testing::HasSubstr("watch?v=%3Cb%3Eid%3C%2Fb%3E"))
        << "the id is percent-encoded, never taken as markup";
}

TEST_F(media_flip_view_test, the_flip_buttons_ask_the_logic_for_the_neighbours)
{
    for (std::uint64_t id = 1; id <= 3; ++id) {
        view.add(element(id, kind::unavailable, "entry"));
    }
    // With no element selected both buttons are disabled, although three elements are present.
    view.show_element(std::nullopt);
    EXPECT_FALSE(button("media_flip_view_previous").isEnabled());
    EXPECT_FALSE(button("media_flip_view_next").isEnabled());

    // Both clicks start from index 1. Had the first click moved the view to 2, the second would
    // ask for 1 instead of 0.
    view.show_element(1);
    button("media_flip_view_next").click();
    button("media_flip_view_previous").click();
    EXPECT_THAT(flips, ElementsAre(2U, 0U)) << "the view flips only when the logic says so";

    view.show_element(2);
    EXPECT_FALSE(button("media_flip_view_next").isEnabled());
    view.remove(0);
    EXPECT_EQ(view.count(), 2U);
    view.clear();
    EXPECT_EQ(view.count(), 0U);
}

TEST_F(media_flip_view_test, a_web_video_asks_for_its_bytes_when_play_is_pressed)
{
    // Index 0 and id 7 differ on purpose of the check: the play request must carry the id.
    view.add(element(7, kind::web_video, "https://video.example/a.mp4"));
    view.show_element(0);
    auto* play = view.element_widget(0)->findChild<QPushButton*>(QStringLiteral("media_player_play"));
    ASSERT_NE(play, nullptr);
    play->click();
    EXPECT_THAT(plays, ElementsAre(7U));
}

}  // namespace
}  // namespace Skorvan
