// Small GL ES 3.0 helpers: shader programs and a mesh on the GPU.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <epoxy/gl.h>

#include "render/meshes.h"

namespace wp {

// GL takes a byte offset into the bound buffer in a pointer's place.
const void* buffer_offset(size_t bytes);

// Compiles and links a program; on failure returns 0 and sets `error`.
GLuint build_program(std::string_view vertex, std::string_view fragment, std::string* error);

struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ebo = 0;
    GLsizei index_count = 0;
    // Uploads `data`. With `instance_buffer` set, attributes 3..7 read a mat4 and a colour
    // per instance from it.
    void upload(const MeshData& data, GLuint instance_buffer);
    void release();
};

}  // namespace wp
