// Follows instanced_inputs.glsl.
// Light and fog are worked out per vertex (faces are flat, the ground's cells small); only
// the shadow is looked up per pixel. On a software renderer the pixels are the cost, and
// every value a vertex hands on is interpolated for each of them: the fog is already in the
// ambient and sunlit parts, and the shadow map's coordinates come ready to look up.
uniform mat4 u_view_proj;
uniform mat4 u_light_vp;
uniform vec3 u_sun;
uniform vec3 u_sun_color;
uniform vec3 u_eye;
uniform vec3 u_fog;
uniform float u_emissive;
out vec4 v_ambient;  // fogged, and the alpha
out vec3 v_sunlit;  // fogged
out vec3 v_light;  // the shadow map's coordinates and the depth from the sun
void main() {
    mat4 m = mat4(i_m0, i_m1, i_m2, i_m3);
    vec4 world = m * vec4(a_position, 1.0);
    // Every model matrix is a rotation times a scale, whose inverse transpose is the
    // matrix with each column divided by its squared length: no inverse per vertex.
    mat3 a = mat3(m);
    vec3 n = normalize(a * (a_normal / vec3(dot(a[0], a[0]), dot(a[1], a[1]), dot(a[2], a[2]))));
    // Thin shapes are seen from both sides: the normal faces the eye.
    if (dot(n, u_eye - world.xyz) < 0.0) n = -n;
    vec3 base = a_color * i_color.rgb;
    vec3 sky = mix(vec3(0.30, 0.28, 0.24), vec3(0.42, 0.48, 0.58), n.y * 0.5 + 0.5);
    vec3 ambient = mix(base * sky, base, u_emissive);
    vec3 sunlit = base * u_sun_color * 0.85 * max(dot(n, u_sun), 0.0) * (1.0 - u_emissive);
    float f = length(world.xyz - u_eye) * 0.0042;
    float fog = clamp(1.0 - exp(-f * f), 0.0, 1.0);
    // mix(ambient + sunlit * shadow, fog colour, fog), split into its two parts.
    v_ambient = vec4(mix(ambient, u_fog, fog), i_color.a);
    v_sunlit = sunlit * (1.0 - fog);
    // The sun's projection is orthographic: w is 1.
    v_light = (u_light_vp * world).xyz * 0.5 + 0.5;
    gl_Position = u_view_proj * world;
}
