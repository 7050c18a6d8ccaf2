/*
 * Keeps the font weights in a function-local static, so the table is built once even if several
 * threads ask first, and callers share one constant list by reference.
 */
#include "placement_surface/font_weight_options.h"

namespace Skorvan::DataModels {

const std::vector<font_weight_options>& font_weight_options::weights()
{
    static const std::vector<font_weight_options> table{
        {900, "Black", "Black"},           {700, "Bold", "Bold"},
        {950, "ExtraBlack", "Extra Black"}, {800, "ExtraBold", "Extra Bold"},
        {200, "ExtraLight", "Extra Light"}, {300, "Light", "Light"},
        {500, "Medium", "Medium"},          {400, "Normal", "Normal"},
        {600, "SemiBold", "Semi-Bold"},     {350, "SemiLight", "Semi-Light"},
        {100, "Thin", "Thin"},
    };
    return table;
}

}  // namespace Skorvan::DataModels
