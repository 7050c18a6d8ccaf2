#pragma once

#include "model/culture.h"

namespace Skorvan::DataModels {

// The culture of no language: "." decimals, "," groups, English names, the month/day/year
// patterns every machine reads alike. Casing maps ASCII letters only and ordering is by bytes,
// so the core renders the same on every machine when no platform culture is installed.
class invariant_culture : public culture {
public:
    static const culture_conventions& invariant_conventions();

    const culture_conventions& conventions() const override { return invariant_conventions(); }
    std::string to_upper(std::string_view text) const override;
    std::string to_lower(std::string_view text) const override;
    int compare(std::string_view a, std::string_view b) const override;
};

}  // namespace Skorvan::DataModels
