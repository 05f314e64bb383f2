/*
 * Wraps the GL calls that turn shader text into a linked program and mesh data into buffers behind
 * one vertex array. build_program compiles both stages through compile and stops at the first
 * failure, handing back 0 and the driver's log. GpuMesh::upload creates its GL names on first use
 * and refills them afterwards; release deletes them. A GL context must be current for all of this
 * except buffer_offset.
 */
#include "render/gl_util.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace wp {

const void* buffer_offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr)
}

namespace {

// The source is passed with an explicit length because a string_view need not end in a zero byte.
GLuint compile(GLenum kind, std::string_view source, std::string* error) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.data();
    const auto length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // One byte more than the reported length, so that an empty log still leaves a terminated
        // string to append.
        std::vector<char> log(static_cast<size_t>(length) + 1);
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        if (error != nullptr) *error = std::string("shader: ") + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// The caller owns the returned program. The shaders never outlive this call on their own: each
// failure path deletes what was made before it.
GLuint build_program(std::string_view vertex, std::string_view fragment, std::string* error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
    if (vs == 0) return 0;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, error);
    if (fs == 0) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length) + 1);
        glGetProgramInfoLog(program, length, nullptr, log.data());
        if (error != nullptr) *error = std::string("program: ") + log.data();
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void GpuMesh::upload(const MeshData& data, GLuint instance_buffer) {
    // The names are made once, so a later upload replaces the contents and keeps the same vertex
    // array.
    if (vao == 0) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ebo);
    }
    // Bound first, because the attribute layout and the element buffer binding below are recorded
    // in the bound vertex array.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // Nine floats a vertex, read as three vec3 at byte offsets 0, 12 and 24 with a stride of 36.
    const GLsizei stride = 9 * sizeof(float);
    for (GLuint a = 0; a < 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, 3, GL_FLOAT, GL_FALSE, stride,
                              buffer_offset(size_t{a} * 3 * sizeof(float)));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    index_count = static_cast<GLsizei>(data.indices.size());
    if (instance_buffer != 0) {
        glBindBuffer(GL_ARRAY_BUFFER, instance_buffer);
        // Twenty floats an instance: five vec4 at locations 3 to 7, 80 bytes apart from one
        // instance to the next.
        const GLsizei istride = 20 * sizeof(float);
        for (GLuint i = 0; i < 5; ++i) {
            glEnableVertexAttribArray(3 + i);
            glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, istride,
                                  buffer_offset(size_t{i} * 4 * sizeof(float)));
            // A divisor of 1 advances the attribute once an instance instead of once a vertex.
            glVertexAttribDivisor(3 + i, 1);
        }
    }
    glBindVertexArray(0);
}

void GpuMesh::release() {
    if (vao != 0) {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ebo);
    }
    // Zeroed names make a second release do nothing and let a later upload create fresh ones.
    vao = vbo = ebo = 0;
}

}  // namespace wp
