#pragma once

#include <QByteArray>
#include <QUrl>
#include <QWidget>

#include <functional>

class QAudioOutput;
class QBuffer;
class QMediaPlayer;
class QPushButton;
class QSlider;

namespace Skorvan {

// A video with play and pause and a position slider; it never starts by itself. It plays a local
// file, or bytes held in memory; one without either asks for them when play is pressed.
class media_player_widget final : public QWidget {
public:
    explicit media_player_widget(QWidget* parent = nullptr);

    // Neither starts playing unless asked: the user presses play.
    void open_file(const QUrl& local_file);
    // Takes the video's content; `start` plays it at once (the user already pressed play).
    void open_content(QByteArray content, bool start);
    bool has_source() const { return has_source_; }

    // Play was pressed with no source yet.
    std::function<void()> source_wanted;

private:
    void play_pressed();

    QMediaPlayer* player_;
    QAudioOutput* audio_;
    QBuffer* buffer_ = nullptr;
    QByteArray content_;
    QPushButton* play_;
    QSlider* position_;
    bool has_source_ = false;
};

}  // namespace Skorvan
