/*
 * Changes text, positions, rotations and offsets over time. Each tween_ function builds a shared
 * state with two closures: one tells whether the target still lives, the other writes the value
 * for a given progress. start() adds duration, options and callback, then hands the state to an
 * engine service that owns it until it ends. After update() each frame, that service eases the
 * progress, applies it and runs the completion callback. Callers hold only a weak handle, and
 * kill() merely sets a flag that the stepping honours.
 */
#include "platform/ui/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/guarded.h"
#include "platform/engine/handle.h"
#include "platform/engine/transform.h"
#include "platform/ui/text_widget.h"
#include "platform/ui/ui_layout.h"

namespace wp {

// Kept alive by the service's list and only watched by handles. The closures capture object
// handles rather than pointers, so a target destroyed midway reads as null instead of dangling.
struct TweenState {
    double start = 0;
    float duration = 0;
    TweenOptions options;
    Handle<Component> owner;
    // False once the target is gone, inactive or disabled.
    std::function<bool()> target_alive;
    std::function<void(float)> apply;  // eased progress 0..1
    std::function<void()> on_complete;
    bool ended = false;
};

namespace {

// The engine's running tweens. Steps after update(), beside the crowd.
class Tweens {
public:
    // alive_ is already set here, because default member initialisers run before the constructor
    // body. The system holds it weakly, so once the service is destroyed the lock fails and the
    // callback does nothing.
    Tweens() {
        if (!Engine::exists()) return;
        std::weak_ptr<Tweens*> weak = alive_;
        Engine::current().add_system(Engine::SystemPhase::AfterUpdate, [weak] {
            if (auto self = weak.lock()) (*self)->step();
        });
    }

    TweenHandle add(std::shared_ptr<TweenState> state) {
        Engine& engine = Engine::current();
        state->start = state->options.real_time ? engine.real_time() : engine.game_time();
        // Made before the move below, which leaves `state` empty.
        TweenHandle handle(state);
        tweens_.push_back(std::move(state));
        return handle;
    }

    int running() const {
        return static_cast<int>(
            std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->ended; }));
    }

private:
    // Tweens started inside this step (by a callback) wait for the next frame's step, so a
    // chain of zero-length tweens takes a frame per link rather than looping in one.
    void step() {
        const Engine& engine = Engine::current();
        // Fixed before the loop: entries added by callbacks land at or beyond this index and wait
        // a frame.
        const size_t count = tweens_.size();
        for (size_t i = 0; i < count; ++i) {
            // Held here: a callback may start tweens, which grows the list.
            const std::shared_ptr<TweenState> t = tweens_[i];
            if (t->ended) continue;
            // A set options.owner with a null handle means the owner was destroyed; a null
            // options.owner means none was given. That raw pointer is only compared, since it may
            // dangle.
            const bool owner_gone = t->options.owner != nullptr && !t->owner;
            const Component* owner = t->owner.get();
            if (owner_gone || (owner != nullptr && !owner->is_running()) || !t->target_alive()) {
                t->ended = true;
                continue;
            }
            const double now = t->options.real_time ? engine.real_time() : engine.game_time();
            // A frame's time is a sum of steps: within a microsecond counts as arrived.
            const double elapsed = now - t->start + 1e-6;
            // With a duration of 2 and 0.5 elapsed this gives 0.25, which OutQuad turns into
            // 0.4375. A zero duration goes straight to 1, avoiding the division.
            const float progress =
                t->duration <= 0 ? 1.0f : static_cast<float>(std::min(1.0, elapsed / t->duration));
            t->apply(ease(t->options.ease, progress));
            if (progress < 1.0f) continue;
            t->ended = true;
            if (t->on_complete) call_guarded("tween completion", owner, t->on_complete);
        }
        // Removal waits until the loop is over, so its indices stay valid. Dropping the list's
        // reference is what lets handles expire.
        std::erase_if(tweens_, [](const auto& t) { return t->ended; });
    }

    std::vector<std::shared_ptr<TweenState>> tweens_;
    std::shared_ptr<Tweens*> alive_ = std::make_shared<Tweens*>(this);
};

TweenHandle start(std::shared_ptr<TweenState> state, float duration,
                  std::function<void()> on_complete, const TweenOptions& options) {
    // NaN, infinite and negative durations become 0, so such a tween completes at its first step.
    state->duration = std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f;
    state->options = options;
    state->owner = options.owner;
    state->on_complete = std::move(on_complete);
    return Engine::current().service<Tweens>().add(std::move(state));
}

// Bytes of the typed unit starting at `i`: one UTF-8 character with the tags before it (and,
// for the last character, the tags after it).
size_t unit_length(std::string_view s, size_t i) {
    // Needs `i` below s.size(), which both callers check; the result is then at least 1, so their
    // loops advance. "<b>A</b>B" splits into "<b>A" (4 bytes) and "</b>B" (5 bytes), while
    // "<b>A</b>" alone is one unit of 8.
    size_t j = i;
    while (j < s.size() && s[j] == '<') {
        const size_t close = s.find('>', j);
        if (close == std::string_view::npos) break;  // a lone '<' is a character
        j = close + 1;
    }
    if (j >= s.size()) return j - i;
    size_t n = 1;
    const auto lead = static_cast<unsigned char>(s[j]);
    if (lead >= 0xF0)
        n = 4;
    else if (lead >= 0xE0)
        n = 3;
    else if (lead >= 0xC0)
        n = 2;
    // A character cut short at the end of the text can push `j` past it, hence the min() in the
    // return.
    j += n;
    while (j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) ++j;
    // Closing tags at the very end come with the last character.
    size_t k = j;
    while (k < s.size() && s[k] == '<') {
        const size_t close = s.find('>', k);
        if (close == std::string_view::npos) break;
        k = close + 1;
    }
    return (k >= s.size() ? s.size() : std::min(j, s.size())) - i;
}

// Byte offset after the first `units` typed units of `s` (all of `s` when it has fewer).
size_t offset_after(std::string_view s, size_t units) {
    size_t i = 0;
    for (size_t u = 0; u < units && i < s.size(); ++u) i += unit_length(s, i);
    return i;
}

// Walks by unit_length() just as offset_after() does, so this count leads there exactly to the end
// of the text.
size_t unit_count(std::string_view s) {
    size_t units = 0;
    for (size_t i = 0; i < s.size(); i += unit_length(s, i)) ++units;
    return units;
}

// A moved or turned object's tween lives while the object is active in the hierarchy.
std::function<bool()> ObjectAlive(const Handle<GameObject>& object) {
    return [object] {
        const GameObject* o = object.get();
        return o != nullptr && o->active_in_hierarchy();
    };
}

}  // namespace

// The in-out curves change formula at one half, where both sides give 0.5, so nothing jumps:
// InOutCubic has 4 * 0.125 on one side and 1 - 4 * 0.125 on the other.
float ease(Ease curve, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (curve) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            const float u = 1.0f - t;
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
        }
        case Ease::InOutSine:
            return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t);
    }
    return t;
}

bool TweenHandle::running() const {
    const auto s = state_.lock();
    return s && !s->ended;
}

// Leaves the service's list alone, so a callback may call it while step() is walking that list.
void TweenHandle::kill() {
    if (const auto s = state_.lock()) s->ended = true;
}

// Typing "XY" over "abcd" shows "Xbcd" at 0.5: one unit of the new text, then the old text without
// its first unit. From 1 on, or for NaN, the new text stands alone and any longer old tail
// vanishes.
std::string typed_text(std::string_view from, std::string_view to, float progress) {
    if (!(progress < 1.0f)) return std::string(to);
    const size_t total = unit_count(to);
    const auto typed = static_cast<size_t>(std::floor(std::max(progress, 0.0f) * total));
    std::string shown(to.substr(0, offset_after(to, typed)));
    shown += from.substr(offset_after(from, typed));
    return shown;
}

TweenHandle tween_text(TextWidget& widget, std::string text, float duration,
                       std::function<void()> on_complete, TweenOptions options) {
    auto state = std::make_shared<TweenState>();
    Handle<TextWidget> target(&widget);
    state->target_alive = [target] {
        const TextWidget* w = target.get();
        return w != nullptr && w->is_running();
    };
    // Typing keeps an even pace whatever curve was asked for.
    options.ease = Ease::Linear;
    // `from` is a copy of the text at the start; reading the widget later would overlay already
    // typed text.
    state->apply = [target, from = widget.text(), to = std::move(text)](float p) {
        if (TextWidget* w = target.get()) w->set_text(typed_text(from, to, p));
    };
    return start(std::move(state), duration, std::move(on_complete), options);
}

TweenHandle tween_position(GameObject& object, glm::vec3 target, float duration,
                           std::function<void()> on_complete, TweenOptions options) {
    auto state = std::make_shared<TweenState>();
    Handle<GameObject> moved(&object);
    state->target_alive = ObjectAlive(moved);
    // Every step computes from the captured start, so no error builds up over frames: from x = 2
    // to 10, an eased progress of 0.75 gives 8.
    state->apply = [moved, from = object.transform().position(), target](float p) {
        if (GameObject* o = moved.get()) o->transform().set_position(from + (target - from) * p);
    };
    return start(std::move(state), duration, std::move(on_complete), options);
}

TweenHandle tween_rotation(GameObject& object, glm::quat target, float duration,
                           std::function<void()> on_complete, TweenOptions options) {
    auto state = std::make_shared<TweenState>();
    Handle<GameObject> turned(&object);
    state->target_alive = ObjectAlive(turned);
    // slerp follows the arc between the two rotations, where a plain blend of components would
    // turn unevenly.
    state->apply = [turned, from = object.transform().rotation(), target](float p) {
        if (GameObject* o = turned.get()) o->transform().set_rotation(glm::slerp(from, target, p));
    };
    return start(std::move(state), duration, std::move(on_complete), options);
}

TweenHandle tween_offset(UiLayout& layout, glm::vec2 target, float duration,
                         std::function<void()> on_complete, TweenOptions options) {
    auto state = std::make_shared<TweenState>();
    Handle<UiLayout> moved(&layout);
    // Watches the layout component itself, so disabling just the layout ends this tween, whereas
    // position and rotation tweens look only at the object.
    state->target_alive = [moved] {
        const UiLayout* l = moved.get();
        return l != nullptr && l->is_running();
    };
    state->apply = [moved, from = layout.offset, target](float p) {
        if (UiLayout* l = moved.get()) l->offset = from + (target - from) * p;
    };
    return start(std::move(state), duration, std::move(on_complete), options);
}

// A missing engine or tween service counts as no running tweens.
int running_tween_count() {
    if (!Engine::exists()) return 0;
    Engine& engine = Engine::current();
    auto* tweens = engine.find_service<Tweens>();
    return tweens != nullptr ? tweens->running() : 0;
}

}  // namespace wp
