// Engine-private: the per-phase lists of running components (start, fixed, update, late).
//
// Removal leaves a hole that is compacted after the phase, so components may start or stop
// any component (themselves included) while a list is being walked. A component added
// during a walk waits for the next one.
#pragma once

#include <cstdint>
#include <exception>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/guarded.h"

namespace wp {

class FrameLists {
public:
    enum List { kStart = 0, kFixed = 1, kUpdate = 2, kLate = 3, kCount = 4 };

    void add(Component* c, int list) {
        if (c->slots_[list] >= 0) return;
        c->slots_[list] = static_cast<int32_t>(lists_[list].items.size());
        lists_[list].items.push_back(c);
    }

    void remove(Component* c, int list) {
        const int32_t slot = c->slots_[list];
        if (slot < 0) return;
        Entries& l = lists_[list];
        l.items[static_cast<size_t>(slot)] = nullptr;
        ++l.holes;
        c->slots_[list] = -1;
        // Compacting on every removal made stopping many components (a scene unload, a big
        // subtree deactivated) quadratic; walks skip holes, so compact only once they are
        // the majority, and after each walk.
        if (l.walking == 0 && l.holes * 2 > l.items.size()) compact(list);
    }

    void remove_everywhere(Component* c) {
        for (int l = 0; l < kCount; ++l) remove(c, l);
    }

    // Adds `c` to the lists of the per-frame hooks it still takes part in.
    void add_per_frame(Component* c) {
        if (c->hooks_ & Component::kFixedUpdate) add(c, kFixed);
        if (c->hooks_ & Component::kUpdate) add(c, kUpdate);
        if (c->hooks_ & Component::kLateUpdate) add(c, kLate);
    }

    // Calls `hook` on every component in `list`. A component whose base hook ran (it does
    // not override it) leaves the list for good.
    template <uint8_t Bit, class Hook>
    void walk(int list, const char* name, Hook hook) {
        Entries& l = lists_[list];
        ++l.walking;
        const size_t n = l.items.size();
        for (size_t i = 0; i < n; ++i) {
            // Components live in separate allocations; fetching a few ahead hides the cache
            // miss on each one's vtable pointer in large scenes. A hole prefetches nothing.
            if (i + kPrefetchAhead < n) __builtin_prefetch(l.items[i + kPrefetchAhead]);
            Component* c = l.items[i];
            if (c == nullptr) continue;
            // The guard of call_guarded, spelled out: through the template this loop ran
            // some 7 % slower (BM_UpdateDispatch/1000).
            try {
                hook(c);
            } catch (const std::exception& e) {
                report_hook_exception(name, c, &e);
            } catch (...) {
                report_hook_exception(name, c, nullptr);
            }
            if ((c->hooks_ & Bit) == 0 && c->slots_[list] == static_cast<int32_t>(i))
                remove(c, list);
        }
        --l.walking;
        if (l.walking == 0 && l.holes > 0) compact(list);
    }

    // Takes the first component of the start list off it (nullptr when empty).
    Component* pop_start() {
        Entries& l = lists_[kStart];
        while (l.next_start < l.items.size()) {
            Component* c = l.items[l.next_start++];
            if (c != nullptr) {
                remove(c, kStart);
                return c;
            }
        }
        return nullptr;
    }
    void begin_starts() { ++lists_[kStart].walking; }
    void end_starts() {
        Entries& l = lists_[kStart];
        --l.walking;
        l.next_start = 0;
        compact(kStart);
    }

    size_t live_count(int list) const { return lists_[list].items.size() - lists_[list].holes; }

private:
    static constexpr size_t kPrefetchAhead = 8;

    struct Entries {
        std::vector<Component*> items;
        size_t holes = 0;
        int walking = 0;
        size_t next_start = 0;
    };

    void compact(int list) {
        Entries& l = lists_[list];
        size_t out = 0;
        for (Component* c : l.items) {
            if (c == nullptr) continue;
            c->slots_[list] = static_cast<int32_t>(out);
            l.items[out++] = c;
        }
        l.items.resize(out);
        l.holes = 0;
    }

    Entries lists_[kCount];
};

}  // namespace wp
