#include "design/cue_wirer.h"

namespace Skorvan {

void cue_wirer::reset_wiring()
{
    current_connections.clear();
    obsolete_connections.clear();
    all_firing_units.clear();
}

}  // namespace Skorvan
