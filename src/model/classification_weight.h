/*
 * Holds two weights and a classification text, each changed through a setter that stores the value
 * and raises PropertyChanged only when it differs.
 */
#pragma once

#include "model/bindable.h"

#include <string>

namespace Skorvan::DataModels {

// The pick list's total weights of one hazard classification.
class classification_weight : public bindable {
public:
    classification_weight() = default;

    double gross_weight() const { return gross_weight_; }
    double net_explosive_weight() const { return net_explosive_weight_; }
    const std::string& classification() const { return classification_; }

    // No range check or rounding: any difference, however small, is stored and raised, while
    // setting 0.0 on a new record raises nothing.
    void set_gross_weight(double value) { set_property(gross_weight_, value, "gross_weight"); }
    void set_net_explosive_weight(double value) { set_property(net_explosive_weight_, value, "net_explosive_weight"); }
    void set_classification(std::string value) { set_property(classification_, std::move(value), "classification"); }

private:
    double gross_weight_ = 0.0;
    double net_explosive_weight_ = 0.0;
    std::string classification_;
};

}  // namespace Skorvan::DataModels
