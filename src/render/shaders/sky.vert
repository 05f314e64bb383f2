#version 300 es
// The part of the screen above the horizon, as a fan of up to five corners. The point on the
// far plane behind each corner is linear across the screen in homogeneous coordinates, so
// the vertices work it out and the pixels only divide.
uniform mat4 u_inverse_view_proj;
uniform vec2 u_outline[5];
out vec4 v_far;
void main() {
    vec2 p = u_outline[gl_VertexID];
    v_far = u_inverse_view_proj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 0.9999, 1.0);
}
