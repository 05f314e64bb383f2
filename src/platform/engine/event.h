// Events: an ordered list of subscriptions, raised synchronously on the main thread.
//
//  - Subscribing twice adds two entries (the handler then runs twice per raise).
//  - Unsubscribing removes one matching entry: the last one added.
//  - Raising calls a snapshot of the list taken when the raise begins, in subscription
//    order, so a handler that subscribes or unsubscribes (itself or others) changes the
//    next raise, never the current one.
//
// A subscription is matched by its target and method (`add(this, &T::OnDone)`), or by an
// explicit key for free functions and lambdas. When the target is a Component, the event
// holds it weakly: a handler whose component object no longer exists is skipped, while one
// kept alive elsewhere (a static Instance) still runs.
//
// A handler that throws costs one error line (naming its component's object, if any); the
// handlers after it still run.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/engine/guarded.h"

namespace wp {

class Component;

template <class... Args>
class Event {
public:
    // Subscribes `method` of `target`.
    template <class T>
    void add(T* target, void (T::*method)(Args...)) {
        Subscription s;
        s.target = target;
        s.method_key = method_bytes(method);
        if constexpr (std::is_base_of_v<Component, T>) {
            s.component = target->shared_from_this();
            s.held_weakly = true;
        }
        s.call = [target, method](Args... args) { (target->*method)(args...); };
        subscriptions_.push_back(std::move(s));
    }

    // Removes the last subscription of `method` of `target`; does nothing if there is none.
    template <class T>
    void remove(T* target, void (T::*method)(Args...)) {
        remove_matching(target, method_bytes(method));
    }

    // Subscribes a callable under `key` (any address that identifies the subscriber).
    void add(const void* key, std::function<void(Args...)> fn) {
        Subscription s;
        s.target = key;
        s.call = std::move(fn);
        subscriptions_.push_back(std::move(s));
    }
    // Removes the last subscription added under `key`.
    void remove(const void* key) { remove_matching(key, {}); }

    // Calls every handler subscribed when the raise begins, in subscription order.
    void raise(Args... args) const {
        if (subscriptions_.empty()) return;
        const std::vector<Subscription> snapshot = subscriptions_;
        for (const Subscription& s : snapshot) {
            // Held for the call, so the component outlives its own handler.
            const std::shared_ptr<const Component> component = s.component.lock();
            if (s.held_weakly && !component) continue;
            call_guarded("an event handler", component.get(), [&s, &args...] { s.call(args...); });
        }
    }

    int count() const { return static_cast<int>(subscriptions_.size()); }
    bool empty() const { return subscriptions_.empty(); }
    void clear() { subscriptions_.clear(); }

private:
    using MethodKey = std::vector<unsigned char>;

    struct Subscription {
        const void* target = nullptr;
        MethodKey method_key;  // empty for keyed callables
        std::function<void(Args...)> call;
        // For a component target: the component, which the event does not keep alive.
        std::weak_ptr<const Component> component;
        bool held_weakly = false;
    };

    // Member-function pointers compare equal only within one type; their bytes serve as a
    // type-erased identity that is stable for the life of the program.
    template <class M>
    static MethodKey method_bytes(M method) {
        MethodKey key(sizeof(M));
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    void remove_matching(const void* target, const MethodKey& key) {
        for (auto it = subscriptions_.rbegin(); it != subscriptions_.rend(); ++it) {
            if (it->target == target && it->method_key == key) {
                subscriptions_.erase(std::next(it).base());
                return;
            }
        }
    }

    std::vector<Subscription> subscriptions_;
};

}  // namespace wp
