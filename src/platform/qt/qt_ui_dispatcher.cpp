/*
 * Carries work to the UI thread through Qt's event queue. post wraps the function in an event and
 * queues it for the receiver, whose event method runs it inside run_guarded. The mutex orders post
 * against the destructor: work is either queued before the receiver is deleted or finds none and
 * is dropped.
 */
#include "platform/qt/qt_ui_dispatcher.h"

#include "platform/qt/exception_boundary.h"
#include "platform/qt/qt_ui_timer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <mutex>
#include <utility>

namespace Skorvan {

namespace {

// Registered once per process, so the cast in work_receiver::event can rely on the type alone.
const QEvent::Type posted_work_type = static_cast<QEvent::Type>(QEvent::registerEventType());

class posted_work_event final : public QEvent {
public:
    explicit posted_work_event(std::function<void()> work) : QEvent(posted_work_type), work_(std::move(work)) {}
    void run() const { run_guarded("posted work", work_); }

private:
    std::function<void()> work_;
};

// Lives on the UI thread; the events posted to it carry the work.
class work_receiver final : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == posted_work_type) {
            static_cast<posted_work_event*>(e)->run();
            return true;
        }
        return QObject::event(e);
    }
};

int qt_priority(ui_dispatcher::priority level)
{
    switch (level) {
    case ui_dispatcher::priority::high:
        return Qt::HighEventPriority;
    case ui_dispatcher::priority::low:
        return Qt::LowEventPriority;
    case ui_dispatcher::priority::normal:
        break;
    }
    return Qt::NormalEventPriority;
}

}  // namespace

struct qt_ui_dispatcher::shared_state {
    std::mutex mutex;  // guards receiver against a post racing the dispatcher's end
    work_receiver* receiver = nullptr;
};

qt_ui_dispatcher::qt_ui_dispatcher() : state_(std::make_shared<shared_state>())
{
    // A QObject belongs to the thread that creates it, which settles where posted work runs.
    state_->receiver = new work_receiver();
}

qt_ui_dispatcher::~qt_ui_dispatcher()
{
    work_receiver* receiver = nullptr;
    {
        const std::lock_guard lock(state_->mutex);
        // Taken under the lock but deleted outside it: destroying queued work may run code that
        // posts again, and the mutex is not recursive.
        receiver = std::exchange(state_->receiver, nullptr);
    }
    // Qt drops the events still queued for the receiver with it.
    delete receiver;
}

void qt_ui_dispatcher::post(priority level, std::function<void()> work)
{
    const std::lock_guard lock(state_->mutex);
    if (state_->receiver != nullptr) {
        // Qt owns the event from here and deletes it after delivery.
        QCoreApplication::postEvent(state_->receiver, new posted_work_event(std::move(work)), qt_priority(level));
    }
}

std::unique_ptr<ui_timer> qt_ui_dispatcher::create_timer()
{
    return std::make_unique<qt_ui_timer>();
}

}  // namespace Skorvan
