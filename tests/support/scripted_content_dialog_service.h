#pragma once

// A content dialog service for page tests: it records every dialog asked for and answers with the
// results scripted beforehand, in order. A dialog with no scripted answer stays open until the
// test answers it, so a test can look at a page while it waits for the user.

#include "platform/content_dialog_service.h"

#include <cstddef>
#include <deque>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Skorvan::testing {

class scripted_content_dialog_service final : public content_dialog_service {
public:
    void script(content_dialog_result answer) { answers_.push_back(answer); }

    void show(content_dialog_request request, completion done) override
    {
        shown_.push_back(request);
        if (answers_.empty()) {
            waiting_.push_back(std::move(done));
            return;
        }
        const auto answer = answers_.front();
        answers_.pop_front();
        if (done) {
            done(answer);
        }
    }

    // Answers the oldest dialog still open.
    void answer_open(content_dialog_result answer)
    {
        if (waiting_.empty()) {
            throw std::logic_error("no dialog is open");
        }
        auto done = std::move(waiting_.front());
        waiting_.pop_front();
        if (done) {
            done(answer);
        }
    }

    const std::vector<content_dialog_request>& shown() const { return shown_; }
    std::size_t open_count() const { return waiting_.size(); }

private:
    std::deque<content_dialog_result> answers_;
    std::deque<completion> waiting_;
    std::vector<content_dialog_request> shown_;
};

}  // namespace Skorvan::testing
