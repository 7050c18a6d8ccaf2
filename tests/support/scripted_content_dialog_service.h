#pragma once

// A content dialog service for page tests: it records every dialog asked for and answers with the
// results scripted beforehand, in order. A dialog with no scripted answer stays open until the
// test answers it, so a test can look at a page while it waits for the user. Text-entry dialogs
// have answers and an open list of their own.

#include "platform/content_dialog_service.h"

#include <cstddef>
#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Skorvan::testing {

class scripted_content_dialog_service final : public content_dialog_service {
public:
    void script(content_dialog_result answer) { answers_.push_back(answer); }
    // The button and the text the user typed before it.
    void script_text_entry(content_dialog_result button, std::string text)
    {
        text_answers_.push_back(text_entry_result{button, std::move(text)});
    }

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

    void show_text_entry(text_entry_request request, text_entry_completion done) override
    {
        text_entries_shown_.push_back(request);
        if (text_answers_.empty()) {
            text_waiting_.push_back(std::move(done));
            return;
        }
        auto answer = std::move(text_answers_.front());
        text_answers_.pop_front();
        if (done) {
            done(std::move(answer));
        }
    }

    // Answers the oldest text-entry dialog still open.
    void answer_open_text_entry(content_dialog_result button, std::string text)
    {
        if (text_waiting_.empty()) {
            throw std::logic_error("no text-entry dialog is open");
        }
        auto done = std::move(text_waiting_.front());
        text_waiting_.pop_front();
        if (done) {
            done(text_entry_result{button, std::move(text)});
        }
    }

    const std::vector<content_dialog_request>& shown() const { return shown_; }
    std::size_t open_count() const { return waiting_.size(); }
    const std::vector<text_entry_request>& text_entries_shown() const { return text_entries_shown_; }
    std::size_t open_text_entry_count() const { return text_waiting_.size(); }

private:
    std::deque<content_dialog_result> answers_;
    std::deque<completion> waiting_;
    std::vector<content_dialog_request> shown_;
    std::deque<text_entry_result> text_answers_;
    std::deque<text_entry_completion> text_waiting_;
    std::vector<text_entry_request> text_entries_shown_;
};

}  // namespace Skorvan::testing
