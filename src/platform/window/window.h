#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context, resizable, vsync when the driver allows.
#include <memory>
#include <string>

struct SDL_Window;

namespace hc {

struct WindowOptions {
  std::string title = "herocity";
  int width = 1280;
  int height = 720;
  bool vsync = true;
  bool fullscreen = false;
};

class Window {
 public:
  // Null, with the reason in `error`, when there is no display or no GL 3.3 core context.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The drawable size in pixels.
  int width() const;
  int height() const;
  void Swap();
  void ToggleFullscreen();
  bool fullscreen() const { return fullscreen_; }
  SDL_Window* sdl() const { return window_; }
  void* glContext() const { return context_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
};

}  // namespace hc
