// herocity: for now, loads the content and runs the first scene headless for a few seconds.
#include <CLI/CLI.hpp>

#include "platform/content.h"
#include "platform/log.h"
#include "platform/scene_manager.h"
#include "platform/world.h"

int main(int argc, char** argv) {
  CLI::App app{"herocity"};
  float seconds = 3;
  std::string content = hc::ContentRoot();
  app.add_option("--seconds", seconds, "seconds of game to run headless")->check(CLI::Range(0.0f, 3600.0f));
  app.add_option("--content", content, "content folder")->check(CLI::ExistingDirectory);
  CLI11_PARSE(app, argc, argv);
  hc::SetContentRoot(content);
  try {
    hc::Templates::Shared().EnsureLoaded();
    hc::World world;
    auto& scenes = world.Service<hc::SceneManager>();
    const std::string first = scenes.scenes().front();
    hc::log::Info("loading scene \"{}\"", first);
    if (!scenes.LoadScene(first)) return 1;
    int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) world.Tick(1.0f / 60);
    hc::log::Info("ran {} frames ({} s of game time) in \"{}\" with {} objects", frames, world.time().time,
                  world.activeSceneName(), world.objectCount());
  } catch (const hc::ContentError& e) {
    hc::log::Error("{}", e.what());
    return 1;
  }
  return 0;
}
