/*
 * Joins a Qt media player to a video area, a play button and a position slider. A source is set by
 * open_file or open_content; until then a press on play only calls `source_wanted`. Player signals
 * drive the button text and the slider, while the user's presses and drags drive the player.
 */
#include "materials/qt/media_player_widget.h"

#include <QAudioOutput>
#include <QBuffer>
#include <QHBoxLayout>
#include <QMediaPlayer>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <QVideoWidget>

namespace Skorvan {

media_player_widget::media_player_widget(QWidget* parent)
    : QWidget(parent),
      player_(new QMediaPlayer(this)),
      audio_(new QAudioOutput(this)),
      play_(new QPushButton(QStringLiteral("Play"), this)),
      position_(new QSlider(Qt::Horizontal, this))
{
    setObjectName(QStringLiteral("media_player"));
    auto* video = new QVideoWidget(this);
    video->setObjectName(QStringLiteral("media_player_video"));
    video->setMinimumSize(240, 160);
    player_->setVideoOutput(video);
    player_->setAudioOutput(audio_);
    play_->setObjectName(QStringLiteral("media_player_play"));
    position_->setObjectName(QStringLiteral("media_player_position"));

    auto* controls = new QHBoxLayout();
    controls->addWidget(play_);
    controls->addWidget(position_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(video, 1);
    layout->addLayout(controls);

    connect(play_, &QPushButton::clicked, this, [this] { play_pressed(); });
    // The text follows the player's state and not the press, so it also returns to "Play" when the
    // video ends by itself.
    connect(player_, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        play_->setText(state == QMediaPlayer::PlayingState ? QStringLiteral("Pause") : QStringLiteral("Play"));
    });
    // The slider counts in milliseconds, as the player does: a video of one minute gives the range
    // 0 to 60000.
    connect(player_, &QMediaPlayer::durationChanged, this, [this](qint64 duration) { position_->setRange(0, static_cast<int>(duration)); });
    connect(player_, &QMediaPlayer::positionChanged, this, [this](qint64 at) {
        // While the user holds the handle, playback must not pull it back to the current position.
        if (!position_->isSliderDown()) {
            position_->setValue(static_cast<int>(at));
        }
    });
    // sliderMoved comes from dragging and not from setValue, so the position updates above don't
    // make the player seek.
    connect(position_, &QSlider::sliderMoved, this, [this](int at) { player_->setPosition(at); });
}

void media_player_widget::open_file(const QUrl& local_file)
{
    player_->setSource(local_file);
    has_source_ = true;
}

// The bytes are moved into the member first because the buffer reads them in place, through a
// pointer. They must stay there unchanged for as long as the player uses the buffer.
void media_player_widget::open_content(QByteArray content, bool start)
{
    content_ = std::move(content);
    buffer_ = new QBuffer(&content_, this);
    buffer_->open(QIODevice::ReadOnly);
    player_->setSourceDevice(buffer_);
    has_source_ = true;
    if (start) {
        player_->play();
    }
}

// Without a source the press does no more than ask for one, and does nothing if no handler is set.
// Otherwise it switches between pause and play.
void media_player_widget::play_pressed()
{
    if (!has_source_) {
        if (source_wanted) {
            source_wanted();
        }
        return;
    }
    if (player_->playbackState() == QMediaPlayer::PlayingState) {
        player_->pause();
    } else {
        player_->play();
    }
}

}  // namespace Skorvan
