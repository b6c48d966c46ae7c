/*
 * Turns a vertex and a fragment source into one linked GL program and remembers its uniform
 * locations; a value can be set only after Build has succeeded and while the program is in use.
 */
#include "platform/render/gl/shader.h"

namespace hc::gl {

namespace {
GLuint Compile(GLenum kind, const char* source, std::string& log) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    log = buf;
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

Shader::~Shader() {
  if (program_) glDeleteProgram(program_);
}

bool Shader::Build(const char* name, const char* vertex, const char* fragment, std::string& error) {
  std::string log;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, log);
  if (!vs) {
    error = std::string("shader ") + name + " (vertex): " + log;
    return false;
  }
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, log);
  if (!fs) {
    glDeleteShader(vs);
    error = std::string("shader ") + name + " (fragment): " + log;
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Only marks them for deletion: GL keeps attached shaders until the program goes, so deleting
  // the program frees them too.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetProgramInfoLog(program_, sizeof buf, nullptr, buf);
    error = std::string("shader ") + name + " (link): " + buf;
    return false;
  }
  return true;
}

GLint Shader::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  GLint loc = glGetUniformLocation(program_, name);
  // A name the program does not use gives -1, which is remembered as well; glUniform calls ignore
  // that location, so setting it does nothing.
  uniforms_.emplace(name, loc);
  return loc;
}

}  // namespace hc::gl
