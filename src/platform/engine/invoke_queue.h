// Engine-private: operations scheduled by name, in game time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wp {

class Component;

class InvokeQueue {
public:
    void add(Component* owner, std::string name, double due, double interval,
             std::function<void()> operation);
    void cancel(const Component* owner, std::string_view name);
    void cancel_all(const Component* owner);
    bool pending(const Component* owner, std::string_view name) const;
    // Runs every operation due at `game_time`, earliest first (ties in scheduling order).
    void run_due(double game_time);
    size_t count() const { return items_.size(); }

private:
    struct Invocation {
        Component* owner;
        std::string name;
        double due;
        double interval;  // <= 0: once
        std::function<void()> operation;
        uint64_t sequence;
        bool cancelled = false;
    };

    std::vector<std::shared_ptr<Invocation>> items_;
    uint64_t next_sequence_ = 0;
};

}  // namespace wp
