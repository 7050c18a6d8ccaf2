/*
 * Words an angle in degrees by finding its quarter of the circle and measuring from the horizontal
 * on that side.
 */
#include "model/angle_helper.h"

#include "model/number_formatter.h"

namespace Skorvan::DataModels {

std::string angle_helper::descriptive_angle(double angle)
{
    if (angle == 0.0) {
        return "HARD LEFT";
    }
    if (angle == 90.0) {
        return "UP";
    }
    if (angle == 180.0) {
        return "HARD RIGHT";
    }
    if (angle == 270.0) {
        return "DOWN";
    }
    // The four exact directions have returned by now, so each test needs only an upper bound: 135
    // gives "RIGHT 45".
    if (angle < 90.0) {
        return "LEFT " + general_number_text(angle);
    }
    if (angle < 180.0) {
        return "RIGHT " + general_number_text(180.0 - angle);
    }
    if (angle < 270.0) {
        return "DOWN/RIGHT " + general_number_text(angle - 180.0);
    }
    return "DOWN/LEFT " + general_number_text(360.0 - angle);
}

}  // namespace Skorvan::DataModels
