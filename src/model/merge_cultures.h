#pragma once

#include "model/culture.h"

#include <memory>

namespace Skorvan::DataModels {

// The cultures merge values render and compare under. The application installs the platform's
// lookup at start-up; until then (and in core tests that install none) only the invariant
// culture exists and it is also the current one.
class merge_cultures {
public:
    static std::shared_ptr<const culture_lookup> lookup();
    // nullptr goes back to the invariant-only lookup.
    static void install(std::shared_ptr<const culture_lookup> lookup);
};

}  // namespace Skorvan::DataModels
