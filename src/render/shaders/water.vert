// Follows instanced_inputs.glsl. The water keeps its own per-pixel light (water.frag):
// ripples and the sky's reflection.
uniform mat4 u_view_proj;
out vec3 v_world;
out vec4 v_color;
void main() {
    vec4 world = mat4(i_m0, i_m1, i_m2, i_m3) * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_color = vec4(a_color * i_color.rgb, i_color.a);
    gl_Position = u_view_proj * world;
}
