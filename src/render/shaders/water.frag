#version 300 es
// The water material's variants: 100 opaque, 150 blended by "_Alpha", 200 and 250 the same
// with the planar reflection ("_ReflectionTex" at "_ProjMatrix" x world position, mixed by
// "_ReflectionIntensity"). Foam where the view camera's depth texture says the water is
// shallow, by "_ShoreLineIntensity". Ripples drift with "_MainTex"'s offset and scale.
precision highp float;
in vec3 v_world;
in vec4 v_color;
uniform vec3 u_sun;
uniform vec3 u_sun_color;
uniform vec3 u_eye;
uniform vec3 u_fog;
uniform float u_time;
uniform vec4 u_base;
uniform float u_alpha;
uniform float u_reflect;
uniform sampler2D u_reflection;
uniform mat4 u_proj_matrix;
uniform float u_intensity;
uniform vec2 u_offset;
uniform vec2 u_scale;
uniform float u_shore;
uniform float u_has_depth;
uniform sampler2D u_depth;
uniform vec2 u_viewport;
uniform vec2 u_planes;
out vec4 o_color;
float linear_depth(float d) {
    float z = d * 2.0 - 1.0;
    return 2.0 * u_planes.x * u_planes.y / (u_planes.y + u_planes.x - z * (u_planes.y - u_planes.x));
}
void main() {
    vec2 p = v_world.xz / max(u_scale, vec2(0.01)) * 6.0 + u_offset * 6.0;
    float t = u_time;
    vec3 n = normalize(vec3(
        0.06 * sin(p.x * 0.9 + t * 1.3) + 0.04 * sin(p.y * 1.7 - t * 0.9 + p.x * 0.4),
        1.0,
        0.06 * cos(p.y * 1.1 + t * 1.1) + 0.04 * cos(p.x * 1.5 + t * 0.7)));
    vec3 v = normalize(u_eye - v_world);
    float fresnel = 0.08 + 0.92 * pow(1.0 - max(dot(n, v), 0.0), 4.0);
    vec3 sky = mix(u_fog, vec3(0.30, 0.50, 0.82), clamp(reflect(-v, n).y * 1.5, 0.0, 1.0));
    vec3 c = mix(u_base.rgb * 0.7, sky, fresnel);
    if (u_reflect > 0.5) {
        vec4 uv = u_proj_matrix * vec4(v_world, 1.0);
        vec2 at = uv.xy / uv.w + n.xz * 0.03;
        vec3 mirrored = texture(u_reflection, clamp(at, 0.001, 0.999)).rgb;
        c = mix(c, mirrored, clamp(u_intensity * (0.6 + fresnel), 0.0, 1.0));
    }
    vec3 h = normalize(u_sun + v);
    c += u_sun_color * pow(max(dot(n, h), 0.0), 180.0) * 1.5;
    float a = mix(u_alpha, 1.0, fresnel * 0.5 * u_alpha);
    if (u_has_depth > 0.5 && u_shore > 0.0) {
        float ground = linear_depth(texture(u_depth, gl_FragCoord.xy / u_viewport).r);
        float thickness = ground - linear_depth(gl_FragCoord.z);
        float ripple = 0.75 + 0.25 * sin(p.x * 2.3 + p.y * 1.9 + t * 2.0);
        float foam = clamp(1.0 - thickness / (0.04 * u_shore * ripple), 0.0, 1.0);
        foam *= foam * clamp(u_shore * 0.2, 0.0, 1.0);
        c = mix(c, vec3(0.92, 0.95, 1.0), foam * 0.6);
    }
    float d = length(v_world - u_eye);
    float fog = clamp(1.0 - exp(-pow(d * 0.0042, 2.0)), 0.0, 1.0);
    o_color = vec4(mix(c, u_fog, fog), a);
}
