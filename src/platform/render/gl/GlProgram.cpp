/*
 * Compiles a vertex and a fragment shader and links them into one program owned by the object.
 * Build passes both sources through Compile and gives up at the first failure, with the driver's
 * log in the error text and no shader left behind.
 */
#include "platform/render/gl/GlProgram.h"

#include <vector>

namespace st {
namespace {
// Returns 0 on failure, with the driver's message in `log`.
GLuint Compile(GLenum kind, const char* src, std::string& log) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
        // At least one zeroed byte, so the buffer reads as an empty string when the driver has no
        // log.
        std::vector<char> buf(static_cast<size_t>(n > 0 ? n : 1));
        glGetShaderInfoLog(s, n, nullptr, buf.data());
        log = buf.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* name, const char* vertex, const char* fragment, std::string& error) {
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, log);
    if (!vs) {
        error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, log);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // An attached shader is only marked here; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &n);
        std::vector<char> buf(static_cast<size_t>(n > 0 ? n : 1));
        glGetProgramInfoLog(id_, n, nullptr, buf.data());
        error = std::string(name) + " link: " + buf.data();
        glDeleteProgram(id_);
        // Cleared so that the destructor does not delete the program again.
        id_ = 0;
        return false;
    }
    return true;
}

}  // namespace st
