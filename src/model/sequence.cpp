/*
 * Connects a sequence's change announcements and hands the making of cues to cue_generator. A
 * change of pulse, positions or materials is announced but does not rebuild the cues.
 */
#include "model/sequence.h"

#include "model/cue_generator.h"

namespace Skorvan::DataModels {

sequence::sequence(std::shared_ptr<ignition_time> firing_pulse) : firing_pulse_(std::move(firing_pulse))
{
    subscribe_own_changes();
}

void sequence::subscribe_own_changes()
{
    // The pulse is shared and may outlive the sequence, so its handler is tied to lifetime_. A
    // null pulse is accepted and leaves this announcement out.
    if (firing_pulse_) {
        firing_pulse_hook_ = firing_pulse_->PropertyChanged.subscribe(
            lifetime_.weakly([this](const bindable&, std::string_view) { OnPropertyChanged("firing_pulse"); }));
    }
    // Both lists are the sequence's own members, so they cannot announce after it is gone.
    positions_hook_ = positions_.CollectionChanged.subscribe(
        [this](const observable_collection<DataModels::position>&, const collection_changed_args<DataModels::position>&) {
            OnPropertyChanged("positions");
        });
    materials_hook_ = sequence_material_items_.CollectionChanged.subscribe(
        [this](const observable_collection<material_item>&, const collection_changed_args<material_item>&) {
            OnPropertyChanged("sequence_material_items");
        });
}

std::vector<std::shared_ptr<cue>> sequence::visualise_cues()
{
    return cue_generator(*this).generate();
}

void sequence::generate_cues()
{
    // The assignment happens after generation has finished, so if that throws, the previous cues
    // stay in place.
    generated_cues_ = visualise_cues();
}

}  // namespace Skorvan::DataModels
