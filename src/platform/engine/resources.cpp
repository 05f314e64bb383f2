/*
 * Keeps object templates by path in one table, created on first use and emptied when statics are
 * reset.
 */
#include "platform/engine/resources.h"

#include <map>

#include "platform/engine/static_ref.h"

namespace wp {
namespace {

std::map<std::string, ObjectTemplate, std::less<>>& table() {
    static std::map<std::string, ObjectTemplate, std::less<>> templates;
    static const bool registered = [] {
        on_reset_statics([] { table().clear(); });
        return true;
    }();
    (void)registered;
    return templates;
}

}  // namespace

void Resources::register_template(std::string path, ObjectTemplate tpl) {
    // Registering a path again assigns over the stored template, so pointers from load stay valid
    // until the table is cleared.
    table().insert_or_assign(std::move(path), std::move(tpl));
}

const ObjectTemplate* Resources::load(std::string_view path) {
    auto it = table().find(path);
    return it != table().end() ? &it->second : nullptr;
}

void Resources::clear() {
    table().clear();
}

}  // namespace wp
