/*
 * Keeps the process-wide culture lookup, which can be replaced at run time, and falls back to one
 * that knows just the invariant culture.
 */
#include "model/merge_cultures.h"

#include "model/invariant_culture.h"

#include <mutex>
#include <utility>

namespace Skorvan::DataModels {

namespace {

class invariant_only_lookup : public culture_lookup {
public:
    std::shared_ptr<const culture> current() const override { return invariant_; }
    std::shared_ptr<const culture> find(std::string_view name) const override
    {
        // Only the empty name is known here; any other gives null, which callers must expect.
        return name.empty() ? invariant_ : nullptr;
    }

private:
    std::shared_ptr<const culture> invariant_ = std::make_shared<invariant_culture>();
};

std::mutex installed_mutex;  // guards installed
std::shared_ptr<const culture_lookup> installed;

std::shared_ptr<const culture_lookup> fallback()
{
    // Built once on first use, then shared by later calls.
    static const auto lookup = std::make_shared<invariant_only_lookup>();
    return lookup;
}

}  // namespace

std::shared_ptr<const culture_lookup> merge_cultures::lookup()
{
    // The pointer is copied under the lock, so a caller's lookup stays alive even if another is
    // installed meanwhile.
    std::lock_guard lock(installed_mutex);
    return installed ? installed : fallback();
}

// Installing null brings the fallback back.
void merge_cultures::install(std::shared_ptr<const culture_lookup> lookup)
{
    std::lock_guard lock(installed_mutex);
    installed = std::move(lookup);
}

}  // namespace Skorvan::DataModels
