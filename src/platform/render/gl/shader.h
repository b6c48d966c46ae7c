#pragma once
// A linked GL program with its uniforms looked up by name once.
#include <map>
#include <string>

#include "platform/math.h"
#include "platform/render/gl/gl.h"

namespace hc::gl {

class Shader {
 public:
  Shader() = default;
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;
  ~Shader();
  // Compiles and links; on failure `error` holds the driver's message naming `name`.
  bool Build(const char* name, const char* vertex, const char* fragment, std::string& error);
  void Use() const { glUseProgram(program_); }
  GLint Uniform(const char* name);
  void Set(const char* name, int v) { glUniform1i(Uniform(name), v); }
  void Set(const char* name, float v) { glUniform1f(Uniform(name), v); }
  void Set(const char* name, const Vec2& v) { glUniform2f(Uniform(name), v.x, v.y); }
  void Set(const char* name, const Vec3& v) { glUniform3f(Uniform(name), v.x, v.y, v.z); }
  void Set(const char* name, const Vec4& v) { glUniform4f(Uniform(name), v.x, v.y, v.z, v.w); }
  void Set(const char* name, const Mat4& m) { glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, &m[0][0]); }

 private:
  GLuint program_ = 0;
  std::map<std::string, GLint, std::less<>> uniforms_;
};

}  // namespace hc::gl
