// Follows instanced_inputs.glsl: depth only, for the shadow map and the shore's depth texture.
uniform mat4 u_view_proj;
void main() {
    gl_Position = u_view_proj * mat4(i_m0, i_m1, i_m2, i_m3) * vec4(a_position, 1.0);
}
