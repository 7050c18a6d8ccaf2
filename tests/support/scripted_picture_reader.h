#pragma once

// A picture reader for tests: sizes come from a table by path, and each read waits until the test
// answers it (answer_all), so tests can let a read finish late, after its item moved on.

#include "platform/picture_reader.h"

#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>

namespace Skorvan::testing {

class scripted_picture_reader final : public picture_reader {
public:
    void add(const std::filesystem::path& file, int width, int height) { sizes_[file] = {width, height}; }

    void read_properties(std::filesystem::path file, completion done) override
    {
        pending_.emplace_back(std::move(file), std::move(done));
    }

    // Answers every waiting read in order, as the UI thread would when the reads end.
    void answer_all()
    {
        while (!pending_.empty()) {
            auto [file, done] = std::move(pending_.front());
            pending_.pop_front();
            const auto found = sizes_.find(file);
            done(found == sizes_.end() ? std::nullopt : std::optional<picture_properties>(found->second));
        }
    }
    std::size_t waiting() const { return pending_.size(); }

private:
    std::map<std::filesystem::path, picture_properties> sizes_;
    std::deque<std::pair<std::filesystem::path, completion>> pending_;
};

}  // namespace Skorvan::testing
