#include "platform/window/dev_overlay.h"

#include <filesystem>
#include <system_error>

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "platform/behaviour.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/ui/sprites.h"
#include "platform/window/window.h"
#include "platform/world.h"

namespace hc {

DevOverlay::DevOverlay(Window& window) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // nothing written beside the game
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(window.sdl(), window.glContext());
  ImGui_ImplOpenGL3_Init("#version 330");
}

// The object names, fields and log lines are the game's own, Chinese among them: the overlay draws with the
// game's CJK font (ASCII and the common simplified characters), or ImGui's own font when it cannot be read.
// Loaded when the overlay is first shown, so a game that never opens it never reads the font.
void DevOverlay::LoadFont() {
  fontLoaded_ = true;
  try {
    if (const FontInfo* font = Fonts().Find("Default")) {
      ImGuiIO& io = ImGui::GetIO();
      // ImGui asserts on a file it cannot open, so a missing font is looked for first.
      std::error_code missing;
      if (!std::filesystem::is_regular_file(font->file, missing) ||
          !io.Fonts->AddFontFromFileTTF(font->file.c_str(), 15.0f, nullptr,
                                        io.Fonts->GetGlyphRangesChineseSimplifiedCommon()))
        log::Warning("developer overlay: cannot read the font \"{}\"; Chinese shows as \"?\"", font->file);
    }
  } catch (const std::exception& e) {
    log::Warning("developer overlay: {}", e.what());
  }
}

// The backends shut down in the reverse order of their start, and before the context that holds
// their state.
DevOverlay::~DevOverlay() {
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

bool DevOverlay::Handle(const SDL_Event& e) {
  if (!shown_) return false;
  ImGui_ImplSDL2_ProcessEvent(&e);
  // ImGui works out these capture flags in NewFrame, so they reflect the last frame drawn.
  const ImGuiIO& io = ImGui::GetIO();
  bool mouse = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION ||
               e.type == SDL_MOUSEWHEEL;
  bool keys = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT;
  return (mouse && io.WantCaptureMouse) || (keys && io.WantCaptureKeyboard);
}

// Fields are written out only for open nodes, so closed branches cost little. The pushed pointer
// keeps objects apart, since their nodes all share the id "node".
void DevOverlay::Tree(SceneObject& o) {
  ImGui::PushID(&o);
  bool open = ImGui::TreeNode("node", "%s%s", o.name().c_str(), o.activeInHierarchy() ? "" : " (inactive)");
  if (open) {
    for (const auto& b : o.behaviours()) {
      if (ImGui::TreeNode(b.get(), "[%s]%s", b->TypeName(), b->enabled() ? "" : " (off)")) {
        Json fields = b->WriteFields();
        for (auto& [k, v] : fields.items()) ImGui::TextWrapped("%s: %s", k.c_str(), v.dump().c_str());
        ImGui::TreePop();
      }
    }
    for (SceneObject* c : o.children()) Tree(*c);
    ImGui::TreePop();
  }
  ImGui::PopID();
}

void DevOverlay::Draw(World& world, const FrameTimings& t) {
  // The log is gathered whether shown or not, so opening the overlay shows what already happened.
  for (const LogLine& l : capture_.lines()) {
    lines_.push_back((l.level == LogLevel::Error ? "E " : l.level == LogLevel::Warning ? "W " : "  ") + l.text);
    if (lines_.size() > 400) lines_.pop_front();
  }
  capture_.Clear();
  if (!shown_) return;
  if (!fontLoaded_) LoadFont();
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({300, 170}, ImGuiCond_FirstUseEver);
  ImGui::Begin("Frame");
  double total = t.events + t.tick + t.world + t.ui + t.present;
  ImGui::Text("%.2f ms  (%.0f fps)", total, total > 0 ? 1000.0 / total : 0.0);
  ImGui::Text("events %.2f  tick %.2f", t.events, t.tick);
  ImGui::Text("world %.2f  ui %.2f  present %.2f", t.world, t.ui, t.present);
  ImGui::Text("draw calls %d  instances %d  culled %d", t.drawCalls, t.instances, t.culled);
  ImGui::Text("objects %zu  game time %.1f s", world.objectCount(), world.time().time);
  ImGui::End();
  ImGui::SetNextWindowPos({10, 190}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({360, 420}, ImGuiCond_FirstUseEver);
  ImGui::Begin("Objects");
  for (SceneObject* r : world.roots()) Tree(*r);
  ImGui::End();
  ImGui::SetNextWindowPos({380, 10}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({520, 220}, ImGuiCond_FirstUseEver);
  ImGui::Begin("Log");
  for (const std::string& l : lines_) ImGui::TextUnformatted(l.c_str());
  if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
  ImGui::End();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace hc
