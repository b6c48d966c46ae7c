/*
 * Runs the desktop client: sets up window, drawing and sound, then loops until the player or the
 * game quits or a requested screenshot or frame count is reached. A pass feeds real and scripted
 * input through SDL's queue to the overlay and the game, steps the world, shows the picture drawn
 * in the previous pass and draws the next one. Since showing lags drawing by one pass, a final
 * swap follows the loop. The time stamps t0 to t5 split the pass into phases for the overlay and
 * the closing report.
 */
#include "platform/window/client_app.h"

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/audio/sdl_audio_backend.h"
#include "platform/content.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/render/gl/gl.h"
#include "platform/render/gl/screenshot.h"
#include "platform/render/gl/ui_renderer.h"
#include "platform/render/gl/world_renderer.h"
#include "platform/render/screen.h"
#include "platform/window/dev_overlay.h"
#include "platform/window/input_bridge.h"
#include "platform/window/thread_clock.h"
#include "platform/window/window.h"
#include "platform/world.h"

namespace hc {

namespace {
// The counters are unsigned, so the earlier one must come first; swapped, the difference would
// wrap to a huge number.
double Ms(Uint64 from, Uint64 to) { return double(to - from) * 1000.0 / double(SDL_GetPerformanceFrequency()); }

bool WriteDrawnList(const std::string& path, const std::vector<gl::DrawnElement>& drawn, int w, int h) {
  Json j = Json::object();
  j["width"] = w;
  j["height"] = h;
  Json list = Json::array();
  // Each rect is written as two corners, x0, y0, x1, y1, not as a corner and a size.
  for (const auto& d : drawn)
    list.push_back({{"path", d.path}, {"kind", d.kind}, {"text", d.text}, {"rect", {d.x0, d.y0, d.x1, d.y1}}});
  j["elements"] = list;
  return WriteTextFile(path, j.dump(1));
}

void Report(const std::vector<FrameTimings>& frames, const std::vector<ThreadTime>& before, bool phases) {
  // The means below divide by the number of frames and the last frame is read with back(), so both
  // need at least one.
  if (frames.empty()) return;
  // Collects one value per frame and returns its mean and 95th percentile. For 200 frames the
  // index is 200 * 95 / 100 = 190, the 191st smallest value.
  auto stat = [&](auto get) {
    std::vector<double> v;
    for (const auto& f : frames) v.push_back(get(f));
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v) sum += x;
    return std::pair{sum / v.size(), v[std::min(v.size() - 1, v.size() * 95 / 100)]};
  };
  // Summed per frame before sorting, so the phases' percentiles need not add up to this one: their
  // slow frames may be different frames. The fps figure comes from the mean, so 20 ms gives 50.
  auto total = stat([](const FrameTimings& f) { return f.events + f.tick + f.world + f.ui + f.present; });
  log::Info("frame report over {} frames: {:.2f} ms mean, {:.2f} ms at the 95th percentile, {:.1f} fps", frames.size(),
            total.first, total.second, 1000.0 / total.first);
  const std::pair<const char*, double FrameTimings::*> phaseFields[] = {{"events", &FrameTimings::events},
                                                                   {"tick", &FrameTimings::tick},
                                                                   {"world", &FrameTimings::world},
                                                                   {"ui", &FrameTimings::ui},
                                                                   {"present", &FrameTimings::present}};
  if (!phases)
    log::Info("  (world and ui: the main thread's share; the driver draws while the next tick runs, and present "
              "waits for what is left; --report-phases times each phase's drawing)");
  for (const auto& phase : phaseFields) {
    // Not a structured binding: clang (the sanitised build) does not let a lambda capture one.
    double FrameTimings::*field = phase.second;
    auto s = stat([field](const FrameTimings& f) { return f.*field; });
    log::Info("  {:8} {:.2f} ms mean, {:.2f} ms p95", phase.first, s.first, s.second);
  }
  const FrameTimings& last = frames.back();
  log::Info("  last frame: {} draw calls, {} instances drawn, {} renderers culled", last.drawCalls, last.instances,
            last.culled);
  // The wall clock counts whatever else the machine runs; the CPU time each thread ran does not.
  const std::vector<ThreadTime> after = ReadThreadTimes();
  // An empty reading at either end leaves nothing to subtract, so the CPU line is left out.
  if (!before.empty() && !after.empty()) {
    const ThreadShare s = SharePerFrame(before, after, static_cast<int>(frames.size()));
    log::Info("  cpu per frame: main thread {:.2f} ms, {} rasteriser threads {:.2f} ms together, other threads {:.2f} ms",
              s.mainMs, s.rasterThreads, s.rasterMs, s.otherMs);
  }
}
}  // namespace

ClientResult RunClient(World& world, const ClientOptions& o) {
  std::string error;
  // Vsync stays off for screenshots and reports: waiting for the display would slow the one and
  // swell the measured times of the other.
  auto window = Window::Open({"herocity", o.width, o.height, o.vsync && o.screenshot.empty() && !o.report, o.fullscreen}, error);
  if (!window) {
    log::Warning("no window: {}; running headless", error);
    return ClientResult::NoWindow;
  }
  gl::WorldRenderer worldRenderer;
  if (!worldRenderer.Init(error)) {
    log::Error("the GL drawing could not start: {}", error);
    return ClientResult::Failed;
  }
  worldRenderer.SetShadows(o.shadows);
  gl::UIRenderer uiRenderer(worldRenderer.textures());
  if (!uiRenderer.Init(error)) {
    log::Error("the GL drawing could not start: {}", error);
    return ClientResult::Failed;
  }
  uiRenderer.Seed(ContentRoot());
  // Declared after the window, so its destructor, which shuts down ImGui's GL and SDL parts, runs
  // while the window still exists.
  DevOverlay overlay(*window);
  if (o.devOverlay) overlay.Toggle();
  InputBridge bridge(world);
  auto& screen = world.Service<Screen>();
  screen.SetSize(window->width(), window->height());
  // Sound through the default output device while the window is open; without one the game plays on
  // silent. The device goes before the window does (and what it recorded stays with the audio system).
  struct Sound {
    AudioSystem& audio;
    bool open = false;
    // Being a destructor, it also covers the early returns of a failed screenshot.
    ~Sound() {
      if (open) audio.SetBackend(std::make_unique<SilentAudioBackend>());
    }
  } sound{world.Service<AudioSystem>()};
  if (std::string why; auto device = OpenSdlAudioBackend(&why)) {
    sound.audio.SetBackend(std::move(device));
    sound.open = true;
  } else {
    log::Info("no sound: {}", why);
  }

  const bool fixedSteps = !o.screenshot.empty() || o.frames > 0;
  const float stepsFor = o.screenshotAt;
  std::vector<FrameTimings> report;
  // Read after the setup, so the CPU time spent starting up stays out of the per-frame figures.
  const std::vector<ThreadTime> threadsAtStart = o.report ? ReadThreadTimes() : std::vector<ThreadTime>{};
  FrameTimings last;
  Uint64 prev = SDL_GetPerformanceCounter();
  bool running = true, paused = false;
  // A drawn picture is shown only after the next frame's tick: the driver's threads draw it while the
  // game steps, instead of one waiting for the other.
  bool drawnNotShown = false;
  // One scripted press and its release. "sent" is set once the press is queued, "released" once
  // the release is queued or handed to the tap list, so neither happens twice.
  struct ScriptedEvent {
    float at, until;
    SDL_Event down, up;
    bool sent, released;
  };
  std::vector<ScriptedEvent> script;
  for (const ClientOptions::Scripted& in : o.script) {
    SDL_Event down{}, up{};
    if (in.key.empty()) {
      down.type = SDL_MOUSEBUTTONDOWN;
      down.button.button = SDL_BUTTON_LEFT;
      down.button.state = SDL_PRESSED;
      down.button.clicks = 1;
      down.button.x = in.x;
      down.button.y = in.y;
      down.button.windowID = SDL_GetWindowID(window->sdl());
      // The release starts as a copy of the press, so both carry the same position, button and
      // window.
      up = down;
      up.type = SDL_MOUSEBUTTONUP;
      up.button.state = SDL_RELEASED;
    } else {
      const SDL_Keycode key = SDL_GetKeyFromName(in.key.c_str());
      if (key == SDLK_UNKNOWN) {
        log::Error("--press: no key is called \"{}\"; it is not pressed", in.key);
        continue;
      }
      down.type = SDL_KEYDOWN;
      down.key.state = SDL_PRESSED;
      down.key.keysym.sym = key;
      down.key.keysym.scancode = SDL_GetScancodeFromKey(key);
      down.key.windowID = SDL_GetWindowID(window->sdl());
      up = down;
      up.type = SDL_KEYUP;
      up.key.state = SDL_RELEASED;
    }
    script.push_back({in.at, in.until, down, up, false, false});
  }
  std::vector<SDL_Event> releases, heldLastFrame;
  int frame = 0;
  while (running && !world.quitRequested()) {
    const Uint64 t0 = SDL_GetPerformanceCounter();
    int winW = 0, winH = 0;
    SDL_GetWindowSize(window->sdl(), &winW, &winH);
    // Drawn pixels per window unit, as on a high-density display: 2560 over 1280 gives 2. It is
    // worked out each frame because the size can change, and a zero width falls back to 1 instead
    // of dividing by zero.
    const float ratio = winW > 0 ? float(window->width()) / winW : 1.0f;
    SDL_Event e;
    // Scripted input goes through the same queue as the player's own.
    for (ScriptedEvent& s : script) {
      // Sixty float steps of 1/60 may add up to slightly less than 1. The small margin keeps an
      // event due at 1 s from slipping a frame; the screenshot's check below uses the same one.
      const float now = world.time().unscaledTime + 1e-4f;
      // Tested before the press is sent, so a held key's release is queued a frame after its press
      // at the earliest, even when one step passes both times.
      if (s.sent && !s.released && s.until > s.at && now >= s.until) {
        SDL_PushEvent(&s.up);  // a held key let go
        s.released = true;
      }
      if (s.sent || now < s.at) continue;
      SDL_PushEvent(&s.down);
      if (s.until > s.at) {
        s.sent = true;
        continue;
      }
      // A tap has no release time of its own; its release waits in this list instead of following
      // the press in the same frame.
      releases.push_back(s.up);
      s.sent = s.released = true;
    }
    while (SDL_PollEvent(&e)) {
      // The rest of the queue is still handled; the loop is left further down, before the world
      // steps again.
      if (e.type == SDL_QUIT) running = false;
      // Repeats are ignored, or holding F1 would make the overlay flicker on and off.
      if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F1) {
        overlay.Toggle();
        continue;
      }
      if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11) {
        window->ToggleFullscreen();
        continue;
      }
      if (e.type == SDL_WINDOWEVENT) {
        // The flag lets through only real changes, so a second focus-lost event does not pause the
        // world again.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !paused) world.SetApplicationPaused(paused = true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && paused) world.SetApplicationPaused(paused = false);
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) screen.SetSize(window->width(), window->height());
      }
      // The overlay is asked first, so a click or key it claims does not also reach the game.
      if (overlay.Handle(e)) continue;
      bridge.Handle(e, window->width(), window->height(), ratio);
    }
    // Scripted keys and buttons are let go a frame or two after they went down, as in a quick tap.
    for (SDL_Event& k : heldLastFrame) SDL_PushEvent(&k);
    // This runs after the polling, which sets a tap's length: pressed in frame 5, its release
    // moves here in 5, is queued in 6 and is polled in 7.
    heldLastFrame = std::move(releases);
    // A moved-from vector has unspecified contents; clearing it makes it empty for the next frame.
    releases.clear();
    bridge.BeginFrame();
    const Uint64 t1 = SDL_GetPerformanceCounter();
    // Real time is clamped so that a stall does not become one huge step: after 2 s the game
    // advances 0.1 s. Fixed steps ignore the clock altogether.
    float dt = fixedSteps ? 1.0f / 60 : std::clamp(float(Ms(prev, t1) / 1000.0), 1.0f / 240, 0.1f);
    prev = t1;
    if (!running) break;
    world.Tick(dt);
    world.RunGuiPass();
    const Uint64 t2 = SDL_GetPerformanceCounter();
    if (drawnNotShown) window->Swap();
    drawnNotShown = false;
    const Uint64 t3 = SDL_GetPerformanceCounter();
    // Read after the events, so a resize handled in this pass already applies to the picture drawn
    // now.
    const int w = window->width(), h = window->height();
    gl::DrawStats stats;
    worldRenderer.Draw(world, w, h, stats);
    // Blocks until the world's drawing is finished, so that t4 includes it and the screens' phase
    // does not pay for it.
    if (o.reportPhases) glFinish();
    const Uint64 t4 = SDL_GetPerformanceCounter();
    int uiCalls = 0;
    uiRenderer.Draw(world, w, h, uiCalls);
    // Shows the previous pass's timings, since this one's are not complete until the drawing ends.
    overlay.Draw(world, last);
    if (o.reportPhases) glFinish();
    glFlush();  // the driver starts drawing now
    drawnNotShown = true;
    const Uint64 t5 = SDL_GetPerformanceCounter();
    ++frame;
    // Time as the player lives it: a panel that stops the game (time scale 0) must not stop the clock
    // that takes the picture.
    if (!o.screenshot.empty() && world.time().unscaledTime + 1e-4f >= stepsFor) {
      // A swap leaves the back buffer's contents undefined, so the picture is captured before its
      // own swap. The overlay has been drawn by now and is part of the picture when shown.
      if (!gl::WriteScreenshot(o.screenshot, w, h, error)) {
        log::Error("{}", error);
        return ClientResult::Failed;
      }
      if (!WriteDrawnList(o.screenshot + ".json", uiRenderer.drawn(), w, h)) {
        log::Error("the screenshot's list of drawn elements {}.json could not be written", o.screenshot);
        return ClientResult::Failed;
      }
      log::Info("screenshot {} ({}x{}) after {:.2f} s of game time", o.screenshot, w, h, world.time().unscaledTime);
      running = false;
    }
    // Filled by position, not in order of time: present, t2 to t3, comes fifth although it is
    // measured before world and ui. What it times is the showing of the previous pass's picture.
    last = {Ms(t0, t1), Ms(t1, t2), Ms(t3, t4), Ms(t4, t5), Ms(t2, t3), stats.drawCalls + uiCalls, stats.instances,
            stats.culled};
    if (o.report) report.push_back(last);
    // The counter was already raised in this pass, so a limit of 3 stops after exactly three drawn
    // frames.
    if (o.frames > 0 && frame >= o.frames) running = false;
  }
  if (drawnNotShown) window->Swap();
  if (o.report) Report(report, threadsAtStart, o.reportPhases);
  return ClientResult::Ran;
}

}  // namespace hc
