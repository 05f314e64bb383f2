// Handles: references to scene objects and components that empty when the target is
// destroyed. Components keep their references to other scene things as handles.
//
// `get()` gives nullptr for an empty handle, for code that checks. Going through an empty
// handle with `->` or `*` throws MissingReference; the engine contains the exception at
// the hook that made the call, so the result is one error line and the rest of that
// call is skipped, never a crash.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace wp {

// Thrown when code reaches a destroyed or never-set object through a handle or a static
// instance reference.
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    // From a live object or component (nullptr gives an empty handle).
    Handle(T* target) {
        if (target != nullptr) ptr_ = std::static_pointer_cast<T>(target->shared_from_this());
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : Handle(static_cast<T*>(other.get())) {}

    // The target, or nullptr when it was destroyed or never set.
    T* get() const {
        T* p = ptr_.lock().get();
        return p != nullptr && !p->destroyed() ? p : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }

    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }

    void reset() { ptr_.reset(); }

    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

private:
    T* checked() const {
        T* p = get();
        if (p == nullptr)
            throw MissingReference(
                "a reference was used after its target was destroyed or before it was set");
        return p;
    }

    std::weak_ptr<T> ptr_;
};

}  // namespace wp
