#pragma once

// A file picker service for page tests: it records every request and answers each kind of picker
// with the paths scripted beforehand (an empty optional stands for a cancelled picker). A request
// with no scripted answer waits until the test answers it.

#include "platform/file_picker_service.h"

#include <cstddef>
#include <deque>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Skorvan::testing {

class scripted_file_picker_service final : public file_picker_service {
public:
    void script_open(picked_path answer) { open_answers_.push_back(std::move(answer)); }
    void script_save(picked_path answer) { save_answers_.push_back(std::move(answer)); }
    void script_folder(picked_path answer) { folder_answers_.push_back(std::move(answer)); }

    void pick_open_file(open_file_request request, completion done) override
    {
        open_requests_.push_back(std::move(request));
        start(open_answers_, std::move(done));
    }
    void pick_save_file(save_file_request request, completion done) override
    {
        save_requests_.push_back(std::move(request));
        start(save_answers_, std::move(done));
    }
    void pick_folder(folder_request, completion done) override
    {
        ++folder_requests_;
        start(folder_answers_, std::move(done));
    }

    // Answers the oldest picker still open, whatever its kind.
    void answer_open(picked_path answer)
    {
        if (waiting_.empty()) {
            throw std::logic_error("no picker is open");
        }
        auto done = std::move(waiting_.front());
        waiting_.pop_front();
        if (done) {
            done(std::move(answer));
        }
    }

    const std::vector<open_file_request>& open_requests() const { return open_requests_; }
    const std::vector<save_file_request>& save_requests() const { return save_requests_; }
    std::size_t folder_requests() const { return folder_requests_; }
    std::size_t open_count() const { return waiting_.size(); }

private:
    void start(std::deque<picked_path>& answers, completion done)
    {
        if (answers.empty()) {
            waiting_.push_back(std::move(done));
            return;
        }
        auto answer = std::move(answers.front());
        answers.pop_front();
        if (done) {
            done(std::move(answer));
        }
    }

    std::deque<picked_path> open_answers_;
    std::deque<picked_path> save_answers_;
    std::deque<picked_path> folder_answers_;
    std::deque<completion> waiting_;
    std::vector<open_file_request> open_requests_;
    std::vector<save_file_request> save_requests_;
    std::size_t folder_requests_ = 0;
};

}  // namespace Skorvan::testing
