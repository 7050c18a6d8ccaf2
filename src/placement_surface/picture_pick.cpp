/*
 * Chains two waits, first for the user's choice of a file and then for the picture's size, and
 * reports the outcome through taken or unreadable.
 */
#include "placement_surface/picture_pick.h"

namespace Skorvan {

void pick_picture(file_picker_service& picker, picture_reader& reader, std::weak_ptr<int> alive,
                  std::function<void(const std::filesystem::path&, picture_properties)> taken,
                  std::function<void()> unreadable)
{
    // The reader is captured by reference and must still exist when the choice arrives.
    picker.pick_open_file(
        open_file_request{picture_file_types},
        [&reader, alive, taken = std::move(taken), unreadable = std::move(unreadable)](picked_path file) {
            // A cancelled choice calls neither callback. alive is tested after each wait, since
            // the owner may go away during either.
            if (!file || alive.expired()) {
                return;
            }
            reader.read_properties(*file, [alive, file = *file, taken, unreadable](
                                              std::optional<picture_properties> properties) {
                if (alive.expired()) {
                    return;
                }
                if (properties && properties->pixel_width > 0 && properties->pixel_height > 0) {
                    taken(file, *properties);
                } else {
                    unreadable();
                }
            });
        });
}

}  // namespace Skorvan
