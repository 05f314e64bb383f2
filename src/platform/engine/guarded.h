// Containing exceptions thrown by code the engine calls back (component hooks, event
// handlers, scheduled operations, posted completions): one error line naming what was
// running, then the caller goes on with the next one. Game code never sees the failure.
#pragma once

#include <exception>

namespace wp {

class Component;

// Writes the error line "<what> (in <hook>)" or "<what> (in <hook> of '<object>')".
// `error` is nullptr for a thrown value that is not a std::exception.
void report_hook_exception(const char* hook, const Component* component,
                           const std::exception* error);

// Runs `fn`; an exception it throws becomes one error line (see report_hook_exception).
template <class Fn>
void call_guarded(const char* hook, const Component* component, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        report_hook_exception(hook, component, &e);
    } catch (...) {
        report_hook_exception(hook, component, nullptr);
    }
}

}  // namespace wp
