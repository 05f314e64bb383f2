/*
 * Stores named shader properties in one ordered map per kind, so the same name can hold a float
 * and a colour at once. Setters insert or overwrite; getters return a fallback for an absent name
 * and never add an entry, so reading a property does not make it count as set. Textures differ:
 * image, offset and scale share one slot per name.
 */
#include "platform/graphics/material.h"

#include "platform/graphics/shader.h"
#include "platform/graphics/texture.h"

namespace wp {
namespace {

// The lookup takes the string_view directly; a std::string is built only when the name is new, so
// repeated sets of a known name allocate no key.
template <class Table, class T>
void put(Table& table, std::string_view name, const T& value) {
    if (auto it = table.find(name); it != table.end())
        it->second = value;
    else
        table.emplace(std::string(name), value);
}

template <class Table, class T>
T value_or(const Table& table, std::string_view name, const T& fallback) {
    const auto it = table.find(name);
    return it != table.end() ? it->second : fallback;
}

}  // namespace

Material::Material(std::shared_ptr<Shader> shader, std::string material_name)
    : name(std::move(material_name)), shader_(std::move(shader)) {}

void Material::set_float(std::string_view n, float v) {
    put(floats_, n, v);
}
float Material::get_float(std::string_view n) const {
    return value_or(floats_, n, 0.0f);
}
bool Material::has_float(std::string_view n) const {
    return floats_.contains(n);
}

void Material::set_color(std::string_view n, const glm::vec4& v) {
    put(colors_, n, v);
}
glm::vec4 Material::get_color(std::string_view n) const {
    return value_or(colors_, n, glm::vec4(0.0f));
}
bool Material::has_color(std::string_view n) const {
    return colors_.contains(n);
}

void Material::set_vector(std::string_view n, const glm::vec4& v) {
    put(vectors_, n, v);
}
glm::vec4 Material::get_vector(std::string_view n) const {
    return value_or(vectors_, n, glm::vec4(0.0f));
}
bool Material::has_vector(std::string_view n) const {
    return vectors_.contains(n);
}

// Creates a missing slot with no texture, offset 0 and scale 1, so the three texture setters work
// in any order and each leaves the other two values alone.
Material::TextureSlot& Material::slot(std::string_view n) {
    auto it = textures_.find(n);
    if (it == textures_.end()) it = textures_.emplace(std::string(n), TextureSlot{}).first;
    return it->second;
}

const Material::TextureSlot* Material::find_slot(std::string_view n) const {
    const auto it = textures_.find(n);
    return it != textures_.end() ? &it->second : nullptr;
}

void Material::set_texture(std::string_view n, std::shared_ptr<Texture> texture) {
    slot(n).texture = std::move(texture);
}
std::shared_ptr<Texture> Material::get_texture(std::string_view n) const {
    const TextureSlot* s = find_slot(n);
    return s != nullptr ? s->texture : nullptr;
}
bool Material::has_texture(std::string_view n) const {
    const TextureSlot* s = find_slot(n);
    // A slot can exist through its offset or scale alone, or hold a null texture, so finding one
    // is not enough.
    return s != nullptr && s->texture != nullptr;
}
void Material::set_texture_offset(std::string_view n, const glm::vec2& offset) {
    slot(n).offset = offset;
}
glm::vec2 Material::get_texture_offset(std::string_view n) const {
    const TextureSlot* s = find_slot(n);
    return s != nullptr ? s->offset : glm::vec2(0.0f);
}
void Material::set_texture_scale(std::string_view n, const glm::vec2& scale) {
    slot(n).scale = scale;
}
glm::vec2 Material::get_texture_scale(std::string_view n) const {
    const TextureSlot* s = find_slot(n);
    // Same as a new slot's default, so setting only an offset leaves the scale read back unchanged
    // at 1.
    return s != nullptr ? s->scale : glm::vec2(1.0f);
}

void Material::set_matrix(std::string_view n, const glm::mat4& v) {
    put(matrices_, n, v);
}
glm::mat4 Material::get_matrix(std::string_view n) const {
    return value_or(matrices_, n, glm::mat4(1.0f));
}
bool Material::has_matrix(std::string_view n) const {
    return matrices_.contains(n);
}

}  // namespace wp
