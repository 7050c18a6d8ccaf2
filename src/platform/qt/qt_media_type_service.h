#pragma once

#include "platform/media_type_service.h"

namespace Skorvan {

// Content types from the shared MIME database's magic rules, judged on the content only: the file
// name plays no part.
class qt_media_type_service final : public media_type_service {
public:
    std::string content_type_of(std::span<const std::uint8_t> head) override;
};

}  // namespace Skorvan
