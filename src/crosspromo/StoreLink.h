// The store link of a more-apps entry: "market://details?id=" followed by its package id.
#pragma once

#include <functional>
#include <string>

// The action an entry runs when pressed: opens the store page of `id` through wp::open_url,
// which accepts only market:// and http(s) links without spaces or control characters.
std::function<void()> StoreLinkAction(std::string id);
