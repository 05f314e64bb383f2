/*
 * Shows the fail panel on contact and leaves the time scale alone.
 */
#include "gameplay/A_Water_Fail.h"

#include "platform/physics/collider.h"

void A_Water_Fail::on_trigger_enter(wp::Collider& other) {
    if (other.compare_tag("Car") || other.compare_tag("Truck")) levelFailPanel->set_active(true);
}
