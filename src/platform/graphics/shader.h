// Shader: a named program with level-of-detail variants. The renderer draws a material with
// the variant active_variant() picks: the highest variant at or below maximum_lod. A variant
// number says what the program does (the water's: 100 opaque, 150 translucent, 200 opaque
// with reflection, 250 translucent with reflection).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wp {

// The programs the renderer has, by the shader name that selects them.
namespace shaders {
// Plain lit surfaces; "_Color" and "_MainTex" (with its offset and scale).
inline constexpr std::string_view Lit = "Lit";
// Water. Variants 100 (opaque), 150 (translucent, blended by "_Alpha"), 200 and 250 (the
// same with the planar reflection: "_ReflectionTex" sampled through "_ProjMatrix", mixed
// by "_ReflectionIntensity"); every variant uses "_Color", "_MainTex" and, with a depth
// texture from the view camera, "_ShoreLineIntensity" for foam where the water is shallow.
inline constexpr std::string_view Water = "Water";
}  // namespace shaders

class Shader {
public:
    Shader(std::string name, std::vector<int> variants);

    const std::string& name() const { return name_; }
    // Every variant's level of detail, highest first.
    const std::vector<int>& variants() const { return variants_; }

    // Variants above this are not used; -1 (the default) allows every variant.
    int maximum_lod() const { return maximum_lod_; }
    void set_maximum_lod(int lod) { maximum_lod_ = lod; }

    // The variant drawn now, or none when every variant is above maximum_lod().
    std::optional<int> active_variant() const;

private:
    std::string name_;
    std::vector<int> variants_;
    int maximum_lod_ = -1;
};

}  // namespace wp
