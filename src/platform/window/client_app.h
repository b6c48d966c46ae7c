#pragma once
// The desktop client's run loop: a window, the world stepped and drawn each frame, input fed to it.
#include <string>
#include <vector>

namespace hc {

class World;

struct ClientOptions {
  int width = 1280;
  int height = 720;
  bool vsync = true;
  bool fullscreen = false;
  // Write a PNG of the window after this much game time, then stop (with a .json of the drawn UI beside it).
  std::string screenshot;
  float screenshotAt = 0;
  // Input played for the player after so much game time, for scripted screenshots of what it opens: a
  // key tapped (its SDL name: "escape", "j"), or, with no key, a left click at a window pixel (x, y from
  // the top left).
  struct Scripted {
    float at = 0;
    float until = -1;  // a key held until this much game time (below `at`: a quick tap)
    std::string key;
    int x = 0, y = 0;
  };
  std::vector<Scripted> script;
  // Run this many frames and stop (0: until the window closes); with report, print the frame timings.
  int frames = 0;
  bool report = false;
  // Wait for the driver after the world and after the screens, so each phase's time holds its drawing
  // (frames get slower: the game no longer steps while the last picture is drawn).
  bool reportPhases = false;
  bool devOverlay = false;  // start with the developer overlay shown (F1 toggles it)
  bool shadows = true;
};

enum class ClientResult { Ran, NoWindow, Failed };

// Runs until the player closes the window or the game quits. NoWindow (with the reason logged) means no
// display or no GL 3.3: the caller goes on headless. Steps are fixed at 1/60 s of game time when a
// screenshot or a frame count is asked for, so such runs repeat exactly.
ClientResult RunClient(World& world, const ClientOptions& options);

}  // namespace hc
