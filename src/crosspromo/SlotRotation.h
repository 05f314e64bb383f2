// SlotRotation: the rotation of a single-slot cross-promotion placement, shared by
// RandomActivationNative and RandomActivationRectangle, which say what differs (the other
// placement's cache file, the remote switch, the handler and list to refresh).
//
// While enabled, UpdateCP replaces the slot's entry: one frame after enabling, then every
// 3 to 9 s of real time (a whole number of seconds from the engine's random source, so a
// seeded run repeats). Each pass destroys the first child of this object (the entry shown)
// and asks the handler for a new one; the list must therefore place its entries under this
// object. The rotation starts only when the other placement's descriptor is cached, and the
// remote switch takes the slot away at the next pass.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"

class SlotRotation : public wp::Component {
public:
    float waitTime = 15;  // the last wait drawn [Units: s]
    bool isShowFirstTime = true;
    bool isActive = false;

    // Shortest and longest wait between two entries. [Units: s]
    static constexpr int kMinWait = 3;
    static constexpr int kMaxWait = 9;

    void on_enable() override;
    void on_disable() override;

protected:
    // The path of the other placement's cached descriptor.
    virtual std::string OtherVariantDescriptorPath() const = 0;
    // Whether remote configuration switched this placement off. Runs that start past the
    // start-up scene have no remote configuration: the placement is then on.
    virtual bool SwitchedOff() const = 0;
    // Starts, on this component, the handler's refresh of this placement's list; does
    // nothing without a handler.
    virtual void RefreshSlot() = 0;

private:
    wp::Routine UpdateCP();
};
