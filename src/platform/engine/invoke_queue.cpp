/*
 * Holds named operations with their due times and runs those that have come due. Entries are
 * shared pointers because a run works on its own list of them, so an entry may leave the queue
 * while the run still holds it. The cancelled flag is how such a run learns that an entry is gone.
 */
#include "platform/engine/invoke_queue.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace wp {

void InvokeQueue::add(Component* owner, std::string name, double due, double interval,
                      std::function<void()> operation) {
    items_.push_back(std::make_shared<Invocation>(
        Invocation{owner, std::move(name), due, interval, std::move(operation), next_sequence_++}));
}

void InvokeQueue::cancel(const Component* owner, std::string_view name) {
    for (auto& i : items_)
        if (i->owner == owner && i->name == name) i->cancelled = true;
    std::erase_if(items_, [](const auto& i) { return i->cancelled; });
}

void InvokeQueue::cancel_all(const Component* owner) {
    for (auto& i : items_)
        if (i->owner == owner) i->cancelled = true;
    std::erase_if(items_, [](const auto& i) { return i->cancelled; });
}

bool InvokeQueue::pending(const Component* owner, std::string_view name) const {
    return std::any_of(items_.begin(), items_.end(), [&](const auto& i) {
        return !i->cancelled && i->owner == owner && i->name == name;
    });
}

void InvokeQueue::run_due(double game_time) {
    constexpr double kEpsilon = 1e-9;
    std::vector<std::shared_ptr<Invocation>> due;
    // Operations added during the run are not in this list and wait for the next call.
    for (const auto& i : items_)
        if (!i->cancelled && game_time + kEpsilon >= i->due) due.push_back(i);
    if (due.empty()) return;
    std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
    });
    for (const auto& i : due) {
        if (i->cancelled) continue;  // cancelled by an operation that ran before it
        // Updated before the call, so a one-off operation is no longer pending while it runs and
        // can schedule its own name again. Repeats advance from the due time, not from now: due
        // 1.0 with interval 0.5, run at 2.0, is next due at 1.5, one run per call.
        if (i->interval > 0)
            i->due += i->interval;
        else
            i->cancelled = true;
        // The operation may schedule or cancel; run a copy so the entry can go meanwhile.
        const std::function<void()> operation = i->operation;
        Engine::guarded(i->name.c_str(), i->owner, operation);
    }
    std::erase_if(items_, [](const auto& i) { return i->cancelled; });
}

}  // namespace wp
