// Follows the version line and, for the program with the shadow lookup, WITH_SHADOW: built
// twice, with the lookup and without it for ground no caster can shade.
precision highp float;
precision highp sampler2DShadow;
in vec4 v_ambient;
in vec3 v_sunlit;
in vec3 v_light;
uniform sampler2DShadow u_shadow;
out vec4 o_color;
void main() {
    float lit = 1.0;
#ifdef WITH_SHADOW
    // Only sunlit pixels inside the shadow map look it up.
    vec3 p = v_light;
    if (v_sunlit.r + v_sunlit.g + v_sunlit.b > 0.002 && p.x > 0.0 && p.x < 1.0 && p.y > 0.0 &&
        p.y < 1.0 && p.z < 1.0)
        lit = texture(u_shadow, vec3(p.xy, p.z - 0.0015));
#endif
    o_color = vec4(v_ambient.rgb + v_sunlit * lit, v_ambient.a);
}
