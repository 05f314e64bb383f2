// One entry of a downloaded catalogue of the maker's other apps, as its descriptor lists it.
#pragma once

#include <string>

struct AppItem {
    std::string AppTitle;  // shown on the entry
    std::string IconUrl;  // http:// or https:// only (the reader leaves out any other)
    std::string Id;  // the store package id: letters, digits, '_' and '.' (see IsPackageName)
    std::string appID;  // a second copy of Id
};
