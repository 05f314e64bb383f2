// CoroutineWithData: runs a routine to its end and keeps the last value it yielded, for a
// caller that reads it afterwards:
//     CoroutineWithData cd;
//     co_await cd.Run(downloadImage(i));
//     const auto* icon = std::any_cast<DownloadedIcon>(&cd.result);
// The engine's `co_await child` gives that value too; this names it as the lists do.
#pragma once

#include <any>

#include "platform/engine/routine.h"

struct CoroutineWithData {
    std::any result;  // the target's last yielded value; empty if it yielded none

    // Must outlive the returned routine (it lives in the caller's frame).
    wp::Routine Run(wp::Routine target) { result = co_await std::move(target); }
};
