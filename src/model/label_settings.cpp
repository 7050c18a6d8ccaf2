#include "model/label_settings.h"

namespace Skorvan::DataModels {

double label_settings::clamp_adjustment(double value_mm)
{
    if (value_mm > max_adjustment_mm) {
        return max_adjustment_mm;
    }
    if (value_mm < min_adjustment_mm) {
        return min_adjustment_mm;
    }
    return value_mm;
}

double label_settings::to_dips(double value_mm)
{
    // Divided first, multiplied second, so printed positions match the other installations exactly.
    return value_mm / 25.4 * 96.0;
}

}  // namespace Skorvan::DataModels
