#pragma once

#include "model/bindable.h"
#include "model/fire_file.h"

#include <memory>

namespace Skorvan::DataModels {

// A record that follows the loaded show: it announces "firing_file" when a new file is set and
// whenever the current file announces a change of its own. Clearing the file announces nothing.
class fire_file_follower : public bindable {
public:
    const std::shared_ptr<fire_file>& firing_file() const { return private_firing_file_; }
    void set_firing_file(std::shared_ptr<fire_file> file)
    {
        if (file == private_firing_file_) {
            return;
        }
        firing_file_hook_.reset();
        private_firing_file_ = std::move(file);
        if (private_firing_file_) {
            firing_file_hook_ = private_firing_file_->PropertyChanged.subscribe(
                [this](const bindable&, std::string_view) { OnPropertyChanged("firing_file"); });
            OnPropertyChanged("firing_file");
        }
    }

protected:
    fire_file_follower() = default;
    fire_file_follower(const fire_file_follower&) = delete;
    fire_file_follower& operator=(const fire_file_follower&) = delete;

private:
    std::shared_ptr<fire_file> private_firing_file_;
    subscription firing_file_hook_;  // ends with the record, so the file never calls a dead record
};

}  // namespace Skorvan::DataModels
