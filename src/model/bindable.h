#pragma once

// The property-change convention shared by every bindable record and unit model.
//
//     class cue : public Skorvan::bindable {
//     public:
//         double cue_time() const { return cue_time_; }
//         void set_cue_time(double value) { set_property(cue_time_, value, "cue_time"); }
//
//         const std::shared_ptr<material_item>& material() const { return material_; }
//         void set_material(std::shared_ptr<material_item> value)
//         {
//             set_hooked_property(material_, std::move(value), material_hook_, "material",
//                                 [this](const bindable&, std::string_view) { ... });
//         }
//
//     private:
//         double cue_time_ = 0.0;
//         std::shared_ptr<material_item> material_;
//         Skorvan::subscription material_hook_;  // unhooks itself when the cue is destroyed
//     };
//
//     auto hook = a_cue.PropertyChanged.subscribe([](const bindable& sender, std::string_view name) { ... });
//
// Copying a bindable object copies its values, never its subscribers.

#include "model/event.h"

#include <memory>
#include <string_view>
#include <utility>

namespace Skorvan {

class bindable;

// Sender and the property's own name, spelled as the property is named ("cue_time").
using property_changed_event = event<const bindable&, std::string_view>;

class bindable {
public:
    bindable() = default;
    bindable(const bindable&) = default;
    bindable& operator=(const bindable&) = default;
    virtual ~bindable() = default;

    property_changed_event PropertyChanged;

protected:
    void OnPropertyChanged(std::string_view name) const { PropertyChanged.raise(*this, name); }

    // Stores and announces `value` when it differs from `field`. Texts compare exactly and an
    // absent text differs from an empty one (std::optional); a NaN differs from everything, so
    // setting one is announced every time. Returns whether it changed.
    template <class T, class U>
    bool set_property(T& field, U&& value, std::string_view name)
    {
        if (!(field != value)) {
            return false;
        }
        field = std::forward<U>(value);
        OnPropertyChanged(name);
        return true;
    }

    // A property holding another bindable object: nothing happens for the same object; otherwise
    // the old object is unhooked, the new one stored and hooked with `on_change`, and `name` raised.
    template <class T, class Handler>
    bool set_hooked_property(std::shared_ptr<T>& field, std::shared_ptr<T> value, subscription& hook,
                             std::string_view name, Handler&& on_change)
    {
        if (field == value) {
            return false;
        }
        hook.reset();
        field = std::move(value);
        if (field) {
            hook = field->PropertyChanged.subscribe(std::forward<Handler>(on_change));
        }
        OnPropertyChanged(name);
        return true;
    }
};

}  // namespace Skorvan
