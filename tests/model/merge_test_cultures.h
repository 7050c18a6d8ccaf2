/*
 * Supplies the cultures that merge values format with during a test. Constructing the installer
 * builds a table of two cultures, makes it the lookup that merge_cultures uses, and keeps a handle
 * to it so the current culture can be switched later. Destruction installs null instead of
 * restoring an earlier lookup, so an installer must outlive the rendering that relies on it, and
 * two of them should not overlap.
 */
#pragma once

#include "model/invariant_culture.h"
#include "model/merge_cultures.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace Skorvan::DataModels::testing {

// The invariant culture's rules under other conventions.
class fixed_culture : public invariant_culture {
public:
    explicit fixed_culture(culture_conventions conventions) : conventions_(std::move(conventions)) {}
    const culture_conventions& conventions() const override { return conventions_; }

private:
    culture_conventions conventions_;
};

// A German-like culture: decimal comma, "." groups, day-first dates.
inline std::shared_ptr<const culture> comma_culture()
{
    // Starting from the invariant conventions keeps each field not set below at its invariant
    // value.
    culture_conventions c = invariant_culture::invariant_conventions();
    c.name = "de-DE";
    c.decimal_separator = ",";
    c.group_separator = ".";
    c.month_names = {"Januar", "Februar", "März", "April", "Mai", "Juni",
                     "Juli", "August", "September", "Oktober", "November", "Dezember"};
    c.day_names = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    c.short_date_pattern = "dd.MM.yyyy";
    c.long_date_pattern = "dddd, d. MMMM yyyy";
    c.short_time_pattern = "HH:mm";
    c.long_time_pattern = "HH:mm:ss";
    return std::make_shared<fixed_culture>(std::move(c));
}

// Installs a lookup of the invariant culture ("") and the comma culture ("de-DE") for the life
// of a test, the current culture chosen by name.
class installed_cultures {
public:
    explicit installed_cultures(std::string current_name = "")
    {
        auto lookup = std::make_shared<table_lookup>();
        lookup->cultures[""] = std::make_shared<invariant_culture>();
        lookup->cultures["de-DE"] = comma_culture();
        lookup->current_name = std::move(current_name);
        lookup_ = lookup;
        merge_cultures::install(lookup);
    }
    ~installed_cultures() { merge_cultures::install(nullptr); }
    // A copy's destructor would take the lookup away while the other object still needs it.
    installed_cultures(const installed_cultures&) = delete;
    installed_cultures& operator=(const installed_cultures&) = delete;

    // The installed lookup is this same object, so the change shows at the next call of current().
    void set_current(std::string name) { lookup_->current_name = std::move(name); }

private:
    struct table_lookup : culture_lookup {
        // Throws std::out_of_range when the current name is not in the table, for instance after a
        // misspelt set_current.
        std::shared_ptr<const culture> current() const override { return cultures.at(current_name); }
        std::shared_ptr<const culture> find(std::string_view name) const override
        {
            const auto found = cultures.find(std::string(name));
            // An unknown name gives null instead of throwing; the value tests expect their format
            // error texts for such a name.
            return found == cultures.end() ? nullptr : found->second;
        }
        std::map<std::string, std::shared_ptr<const culture>> cultures;
        std::string current_name;
    };
    // Kept as the concrete type, since current_name is not part of the culture_lookup interface.
    std::shared_ptr<table_lookup> lookup_;
};

}  // namespace Skorvan::DataModels::testing
