// StaticRef: the type of a game class's static `Instance` field.
//
// It holds its component strongly, so the component object outlives its scene: its plain
// fields and the operations that touch only them keep working after the scene closes,
// while its scene objects are gone and its hooks no longer run (the game relies on this,
// for example paying coins through the menu manager of a closed menu scene).
//
// Every StaticRef registers itself so that tearing down an engine (between tests, at exit)
// empties them all; see reset_statics().
#pragma once

#include <functional>
#include <memory>

#include "platform/engine/handle.h"

namespace wp {

// Registers a function that puts some static state back to its start value. Called by
// reset_statics(); game classes with plain static fields register here.
void on_reset_statics(std::function<void()> reset);
// Puts every registered static back to its start value (engine teardown calls this).
void reset_statics();

template <class T>
class StaticRef {
public:
    StaticRef() {
        on_reset_statics([this] { ptr_.reset(); });
    }
    StaticRef(const StaticRef&) = delete;
    StaticRef& operator=(const StaticRef&) = delete;

    StaticRef& operator=(T* target) {
        if (target == nullptr)
            ptr_.reset();
        else
            ptr_ = std::static_pointer_cast<T>(target->shared_from_this());
        return *this;
    }
    StaticRef& operator=(std::nullptr_t) {
        ptr_.reset();
        return *this;
    }

    T* get() const { return ptr_.get(); }
    // True while it refers to a component that still has its object (not destroyed).
    bool alive() const { return ptr_ != nullptr && !ptr_->destroyed(); }
    explicit operator bool() const { return ptr_ != nullptr; }
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }
    friend bool operator==(const StaticRef& a, const T* b) { return a.get() == b; }

private:
    T* checked() const {
        if (ptr_ == nullptr) throw MissingReference("a static instance was used before it was set");
        return ptr_.get();
    }

    std::shared_ptr<T> ptr_;
};

}  // namespace wp
