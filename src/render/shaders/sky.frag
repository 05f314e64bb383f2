#version 300 es
precision highp float;
in vec4 v_far;
uniform vec3 u_eye;
uniform vec3 u_sun;
uniform vec3 u_fog;
out vec4 o_color;
void main() {
    vec3 dir = normalize(v_far.xyz / v_far.w - u_eye);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 zenith = vec3(0.25, 0.47, 0.82);
    // Powers by squaring: a software renderer's pow() is a logarithm and an exponential for
    // every pixel of the sky. The disc is sun^1024, the glow sun^12.
    vec3 c = mix(u_fog, zenith, sqrt(up));
    float s = max(dot(dir, u_sun), 0.0);
    float s4 = s * s;
    s4 *= s4;
    float s12 = s4 * s4 * s4;
    float disc = s12 * s4;  // ^16
    disc *= disc;  // ^32
    disc *= disc;  // ^64
    disc *= disc;  // ^128
    disc *= disc;  // ^256
    disc *= disc;  // ^512
    disc *= disc;  // ^1024
    c += vec3(1.0, 0.85, 0.6) * (disc * 2.0 + s12 * 0.25);
    if (dir.y < 0.0) c = u_fog;
    o_color = vec4(c, 1.0);
}
