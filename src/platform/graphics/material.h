// Material: a shader and the named properties it draws with. Properties are set by name
// ("_Alpha", "_ReflectionTex", "_ProjMatrix", "_Color", ...) and read back by the renderer
// every frame; a name the shader does not use is kept and ignored. Objects share a material
// through a shared_ptr, so a change shows on every object that draws with it.
//
// Kinds of property (each kind has its own names):
//   float    set_float / get_float / has_float
//   colour   set_color / get_color / has_color      RGBA 0..1 ("_Color" is the main colour)
//   vector   set_vector / get_vector / has_vector
//   texture  set_texture / get_texture / has_texture, with an offset and a scale per name
//   matrix   set_matrix / get_matrix / has_matrix   4×4, column vectors (M × p)
// A get of a name never set gives 0 (identity for matrices, none for textures).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace wp {

class Shader;
class Texture;

class Material {
public:
    // The texture property that main_texture_offset() reads and writes.
    static constexpr std::string_view kMainTexture = "_MainTex";

    explicit Material(std::shared_ptr<Shader> shader, std::string name = {});

    std::string name;
    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void set_shader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }

    void set_float(std::string_view name, float value);
    float get_float(std::string_view name) const;
    bool has_float(std::string_view name) const;

    void set_color(std::string_view name, const glm::vec4& value);
    glm::vec4 get_color(std::string_view name) const;
    bool has_color(std::string_view name) const;

    void set_vector(std::string_view name, const glm::vec4& value);
    glm::vec4 get_vector(std::string_view name) const;
    bool has_vector(std::string_view name) const;

    void set_texture(std::string_view name, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> get_texture(std::string_view name) const;
    bool has_texture(std::string_view name) const;
    // Where the texture's image starts and how often it repeats, in texture units.
    void set_texture_offset(std::string_view name, const glm::vec2& offset);
    glm::vec2 get_texture_offset(std::string_view name) const;
    void set_texture_scale(std::string_view name, const glm::vec2& scale);
    glm::vec2 get_texture_scale(std::string_view name) const;
    void set_main_texture_offset(const glm::vec2& offset) {
        set_texture_offset(kMainTexture, offset);
    }
    glm::vec2 main_texture_offset() const { return get_texture_offset(kMainTexture); }

    void set_matrix(std::string_view name, const glm::mat4& value);
    glm::mat4 get_matrix(std::string_view name) const;
    bool has_matrix(std::string_view name) const;

private:
    struct TextureSlot {
        std::shared_ptr<Texture> texture;
        glm::vec2 offset{0.0f};
        glm::vec2 scale{1.0f};
    };
    template <class T>
    using Table = std::map<std::string, T, std::less<>>;

    TextureSlot& slot(std::string_view name);
    const TextureSlot* find_slot(std::string_view name) const;

    std::shared_ptr<Shader> shader_;
    Table<float> floats_;
    Table<glm::vec4> colors_;
    Table<glm::vec4> vectors_;
    Table<TextureSlot> textures_;
    Table<glm::mat4> matrices_;
};

}  // namespace wp
