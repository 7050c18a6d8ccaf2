/*
 * Draws the muzzle break, blind and near blind zones around the position markers of the site plan.
 * A dialog gives the positions, wind speed and variance; the UI thread then copies what the
 * flights need into a job, a pool task computes it, and posts to the UI thread carry back progress
 * and the outcome. Job and outcome refer to positions and flights by index, so their lists must
 * keep their order. trajectory_running_ is set when a run starts and cleared when its zones are
 * drawn, which keeps a second run from starting in between. Cues that end without a zone are
 * listed in a closing dialog.
 */
#include "design/script_page.h"

#include "design/trajectory.h"
#include "design/trajectory_dialog.h"
#include "model/invariant_culture.h"
#include "model/number_format_text.h"
#include "model/text_compare.h"
#include "placement_surface/placement_item_z_order.h"
#include "placement_surface/trajectory_zone_placement_item.h"
#include "platform/content_dialog_service.h"
#include "platform/logic_dialog_service.h"

#include <algorithm>
#include <map>
#include <unordered_set>
#include <utility>

namespace Skorvan {

using PlacementSurface::placement_item_utils;
using PlacementSurface::placement_item_z_order;
using PlacementSurface::position_placement_item;
using PlacementSurface::trajectory_zone_placement_item;

namespace {

constexpr std::string_view show_button = "site_plan_trajectory_show";
constexpr std::string_view progress_text = "trajectory_progress";
// Causes of cues without a zone named in the report; the rest are counted only.
constexpr std::size_t reported_causes = 10;

// The invariant symbols with the user's decimal separator: the progress is a plain number.
class progress_culture final : public DataModels::invariant_culture {
public:
    // Starts from a copy of the invariant conventions, so changing the separator below affects
    // this object only.
    progress_culture() : conventions_(invariant_conventions())
    {
        conventions_.decimal_separator = DataModels::number_formatter::current().decimal_separator();
    }
    const culture_conventions& conventions() const override { return conventions_; }

private:
    culture_conventions conventions_;
};

std::string progress_percent(double percent)
{
    // A culture is built for each call, so the separator is the one current at that moment. If the
    // number cannot be formatted, only the percent sign remains.
    return format_number(percent, "000.0", progress_culture()).value_or("") + "%";
}

std::string join(const std::vector<std::string>& parts, std::string_view between)
{
    std::string text;
    for (const auto& part : parts) {
        // Looks at the text so far, not at the index, so empty parts at the front get no
        // separator: "", "a", "b" joined by "; " give "a; b".
        if (!text.empty()) {
            text += between;
        }
        text += part;
    }
    return text;
}

}  // namespace

void script_page::site_plan_trajectory_show_pressed() { (void)site_plan_trajectory_show(); }

void script_page::site_plan_trajectory_remove_pressed()
{
    if (!destroyed_) {
        // This clears only what is drawn. A calculation under way goes on and still draws its
        // zones at the end.
        remove_trajectories();
    }
}

completion<void> script_page::site_plan_trajectory_show()
{
    if (destroyed_ || trajectory_running_) {
        co_return;
    }
    const std::weak_ptr<bool> alive = alive_;
    auto dialog = std::make_shared<trajectory_dialog>(positions_list_, trajectory_wind_speed_, trajectory_variance_,
                                                      script_cue_list_);
    auto asking = services_.pages.logic_dialogs.show_async(*dialog);
    const logic_dialog_result result = co_await asking;
    // The running flag is tested again because it is set only after the dialog, so another call
    // may have started a run while this one was waiting.
    if (alive.expired() || result != logic_dialog_result::primary || trajectory_running_) {
        co_return;
    }
    // Stored before trajectory_job_make, which reads both members; the next dialog also starts
    // from them.
    trajectory_wind_speed_ = dialog->wind_speed();
    trajectory_variance_ = dialog->variance();
    remove_trajectories();
    auto job = trajectory_job_make(dialog->get_selected_positions());
    trajectory_running_ = true;
    if (auto* v = view()) {
        v->set_enabled(show_button, false);
        v->set_text(progress_text, "0%");
        v->set_visible(progress_text, true);
    }
    // The flights run on the pool; the page hears of them only through posts that check it lives.
    ui_dispatcher& ui = services_.pages.dispatcher;
    const monotonic_time_source& clock = services_.monotonic;
    // Counts every cue of the script, not just those of the selected positions, to match the
    // handled numbers in the job.
    const std::size_t total = script_cue_list_.size();
    // The pool task only passes this pointer on. It is followed inside the posted functions, on
    // the UI thread and after the check that the page lives.
    script_page* page = this;
    services_.background.execute([job, alive, &ui, &clock, total, page] {
        auto last_shown = clock.now();
        auto outcome = std::make_shared<trajectory_zone_outcome>(compute_trajectory_zones(*job, [&](std::size_t handled) {
            if (alive.expired()) {
                // Returning false tells the computation that nobody waits for the result any more.
                return false;
            }
            const auto now = clock.now();
            // Limits how often progress is posted, so that many quick flights do not flood the UI
            // thread. The first post comes no sooner than one interval after the start.
            if (now - last_shown >= trajectory_progress_interval) {
                last_shown = now;
                ui.post(ui_dispatcher::priority::normal, [alive, page, handled, total] {
                    if (!alive.expired()) {
                        page->trajectory_progress_show(handled, total);
                    }
                });
            }
            return true;
        }));
        // Job and outcome are shared, so the posted function keeps both alive after the pool task
        // has ended.
        ui.post(ui_dispatcher::priority::normal, [alive, page, job, outcome] {
            if (!alive.expired() && outcome->completed) {
                page->trajectory_zones_draw(*job, *outcome);
            }
        });
    });
}

// What each cue of the selected positions needs for its flight, copied while the model is ours.
std::shared_ptr<trajectory_zone_job> script_page::trajectory_job_make(
    const std::vector<std::shared_ptr<DataModels::position>>& selected)
{
    auto job = std::make_shared<trajectory_zone_job>();
    // The page keeps the wind in miles per hour and the flights take metres per second: 10 becomes
    // about 4.47.
    job->wind_speed = trajectory_wind_speed_ / trajectory::miles_per_hour_per_metre_per_second;
    job->variance = trajectory_variance_;
    job->numbers = DataModels::number_formatter::current();
    // Positions are matched by identity, not by name. The raw pointers stay valid because the
    // caller's list holds the positions during this function.
    std::unordered_set<const DataModels::position*> chosen;
    for (const auto& p : selected) {
        chosen.insert(p.get());
    }
    std::map<std::string, std::size_t, std::less<>> name_index;
    std::size_t handled = 0;
    for (const auto& c : script_cue_list_) {
        // Counted before any cue is skipped, so the number is the cue's place in the whole script,
        // from 1. If only the second and fifth cues are selected, they get 2 and 5. Progress and
        // the order of the report both use it.
        ++handled;
        const auto& pos = c->position();
        if (!pos || !chosen.contains(pos.get())) {
            continue;
        }
        // The sequence's number and hint take precedence; the cue's own serve when it belongs to
        // no sequence.
        const auto owner = c->sequence();
        const auto& description = c->material_description();
        std::string cause = trajectory_cause_text(owner ? owner->sequence_number() : c->sequence_number(),
                                                  owner ? owner->sequence_hint() : c->sequence_hint(),
                                                  pos->position_name(), c->cue_time(), c->angle(),
                                                  description ? *description : std::string());
        if (!c->trajectory_can_be_calculated()) {
            // The angle is blamed only when there is a material: at 190 degrees with one the text
            // says the angle is above 180, without one it says there is no ballistic data. Such
            // cues leave before the position is indexed, so a position with no other cues gets no
            // zone.
            cause += c->material() && c->angle() > 180.0 ? " (angle above 180)" : " (no ballistic data)";
            job->not_computable.emplace_back(handled, std::move(cause));
            continue;
        }
        // Gives each position name one index in order of first use: cues at A, B, A get 0, 1, 0.
        // The size is read before the name is appended, so it equals the new name's index.
        const auto [place, added] = name_index.try_emplace(pos->position_name(), job->position_names.size());
        if (added) {
            job->position_names.push_back(pos->position_name());
        }
        // Relies on trajectory_can_be_calculated being false for a cue without material.
        const auto& m = *c->material();
        job->flights.push_back(trajectory_flight{place->second, handled, m.burst_diameter(), m.muzzle_velocity(),
                                                 m.projectile_mass(), m.projectile_diameter(), c->angle(),
                                                 pos->height(), std::move(cause)});
    }
    return job;
}

void script_page::trajectory_progress_show(std::size_t handled, std::size_t total)
{
    // A progress post that arrives after the zones are drawn finds the flag cleared and changes
    // nothing. The test of total keeps the division from being by zero; 30 of 120 gives 25
    // percent.
    if (auto* v = view(); v != nullptr && trajectory_running_ && total > 0) {
        v->set_text(progress_text,
                    progress_percent(static_cast<double>(handled) / static_cast<double>(total) * 100.0));
    }
}

// Zones in the page's position order: muzzle break, blind, near blind. Every cue left without a
// zone is reported at the end, so a zone missing from the plan is never taken for a safe area.
void script_page::trajectory_zones_draw(const trajectory_zone_job& job, const trajectory_zone_outcome& outcome)
{
    trajectory_running_ = false;
    if (auto* v = view()) {
        v->set_visible(progress_text, false);
        v->set_enabled(show_button, true);
    }
    std::vector<bool> drawn(job.position_names.size(), false);
    std::vector<std::string> without_marker;
    std::size_t cues_without_marker = 0;
    const auto cues_of = [&job](std::size_t position) {
        return static_cast<std::size_t>(std::count_if(job.flights.begin(), job.flights.end(),
                                                      [position](const auto& f) { return f.position == position; }));
    };
    const auto draw_position = [&](std::size_t index) {
        // Marked even if no marker is found, so that the position is not reported a second time by
        // a later loop.
        drawn[index] = true;
        const auto marker = position_find_placement_item(job.position_names[index]);
        if (!marker) {
            without_marker.push_back("POS: " + job.position_names[index] + " has no marker");
            cues_without_marker += cues_of(index);
            return;
        }
        // The results are indexed like the job's position names.
        const auto& r = *outcome.results[index];
        trajectory_zone_add(*marker, r.largest_muzzle_break_radius(), PlacementSurface::trajectory_zone_type_muzzle_break,
                            r.largest_muzzle_break_cause(), placement_item_z_order::trajectory_zone_muzzle_break);
        if (r.largest_blind_radius() > 0.0) {
            // The layer depends on which circle is larger. A muzzle break radius of 40 and a blind
            // radius of 30 choose the smaller layer; equal radii choose the larger one.
            const double z = r.largest_muzzle_break_radius() > r.largest_blind_radius()
                                 ? placement_item_z_order::trajectory_zone_blind_smaller
                                 : placement_item_z_order::trajectory_zone_blind_larger;
            trajectory_zone_add(*marker, r.largest_blind_radius(), PlacementSurface::trajectory_zone_type_blind,
                                r.largest_blind_cause(), z);
        }
        if (r.largest_near_blind_radius() > 0.0) {
            trajectory_zone_add(*marker, r.largest_near_blind_radius(), PlacementSurface::trajectory_zone_type_near_blind,
                                r.largest_near_blind_cause(), placement_item_z_order::trajectory_zone_near_blind);
        }
    };
    for (const auto& p : positions_list_) {
        const auto found = std::find(job.position_names.begin(), job.position_names.end(), p->position_name());
        if (found != job.position_names.end() && !drawn[static_cast<std::size_t>(found - job.position_names.begin())]) {
            draw_position(static_cast<std::size_t>(found - job.position_names.begin()));
        }
    }
    // A position taken off the page while its flights ran has no marker left either.
    for (std::size_t index = 0; index < drawn.size(); ++index) {
        if (!drawn[index]) {
            draw_position(index);
        }
    }

    std::vector<std::pair<std::size_t, std::string>> causes = job.not_computable;
    // These are indices into the job's flights, from which the place in the script and the cause
    // text are taken.
    for (const std::size_t flight : outcome.no_result) {
        causes.emplace_back(job.flights[flight].handled, job.flights[flight].cause + " (no flight)");
    }
    if (causes.empty() && without_marker.empty()) {
        return;
    }
    // Merges both kinds of cause into script order: uncomputable cues 2 and 7 and a failed flight
    // at 4 are listed as 2, 4, 7.
    std::stable_sort(causes.begin(), causes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> named;
    for (std::size_t i = 0; i < causes.size() && i < reported_causes; ++i) {
        named.push_back(causes[i].second);
    }
    // With 13 causes, ten are named and the line ends with "and 3 more".
    if (causes.size() > reported_causes) {
        named.push_back("and " + std::to_string(causes.size() - reported_causes) + " more");
    }
    // Missing markers are added after the cut, so all of them are named however many causes there
    // are.
    named.insert(named.end(), without_marker.begin(), without_marker.end());
    (void)trajectory_skipped_report(std::to_string(causes.size() + cues_without_marker) +
                                    " cues have no trajectory: " + join(named, "; "));
}

completion<void> script_page::trajectory_skipped_report(std::string content)
{
    // No page member is used after the await, so this needs no check that the page still lives.
    auto telling = services_.pages.dialogs.show_async(make_dismiss_dialog("Trajectory zones.", std::move(content)));
    co_await telling;
}

void script_page::trajectory_zone_add(const position_placement_item& marker, double radius,
                                      PlacementSurface::trajectory_zone_types zone, std::string cause, double z_order)
{
    const double cx = marker.position_pin_left_get();
    const double cy = marker.position_pin_top_get();
    // Taken from the surface and given back by remove_trajectories, which finds it through
    // site_plan_placement_items_.
    auto item = site_plan_placement_surface_->get_placement_item<trajectory_zone_placement_item>();
    item->set_user_visibility(PlacementSurface::visibility::visible);
    item->visibility_change();
    // The item is placed by its top left corner, so the radius is subtracted from the pin: a pin
    // at 100 with radius 30 gives a left edge of 70 and a width of 60.
    item->activate(cx - radius, cy - radius, 2.0 * radius, 2.0 * radius, z_order, false, zone, std::move(cause));
    site_plan_placement_items_.push_back(std::move(item));
}

void script_page::remove_trajectories()
{
    // Holds the zones once they are erased from the page's list, so they can be deactivated and
    // returned after that list is settled.
    std::vector<std::shared_ptr<PlacementSurface::placement_item>> zones;
    std::erase_if(site_plan_placement_items_, [&zones](const auto& item) {
        if (placement_item_utils::get_type(*item) != trajectory_zone_placement_item::kind_type) {
            return false;
        }
        zones.push_back(item);
        return true;
    });
    for (const auto& zone : zones) {
        zone->deactivate();
        site_plan_placement_surface_->return_placement_item(zone);
    }
}

std::shared_ptr<position_placement_item> script_page::position_find_placement_item(std::string_view name) const
{
    for (const auto& item : site_plan_placement_items_) {
        if (placement_item_utils::get_type(*item) != position_placement_item::kind_type) {
            continue;
        }
        auto marker = std::static_pointer_cast<position_placement_item>(item);
        // Case is ignored and the first match in list order wins. Without a match the result is
        // null, which trajectory_zones_draw reports as a missing marker.
        if (DataModels::text_compare::equals_ignore_case(marker->get_position_name(), name)) {
            return marker;
        }
    }
    return nullptr;
}

}  // namespace Skorvan
