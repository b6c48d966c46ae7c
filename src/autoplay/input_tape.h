#pragma once
// A run's inputs as the player's fingers made them: every pointer event with the frame it was pushed in,
// plus what started the run (seed, mode, level, hero, hero kind, length). Written by --record and played
// back by --replay: the same seed and the same fingers give the same game.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/json.h"
#include "platform/math.h"
#include "platform/ui/ui_input.h"

namespace hc::autoplay {

struct TapeEvent {
  int64_t frame = 0;
  PointerAction action = PointerAction::Down;
  int pointer = 0;
  Vec2 at{0, 0};
};

struct RunSettings {
  uint64_t seed = 1;
  std::string mode = "gta";  // gta, mission or siege
  int level = 1;             // mission or siege level, from 1
  int hero = 0;              // the hero of the choice panel
  std::string heroKind;      // "hulk", "iron" or empty for the configured build
  float seconds = 60;        // game time to play
  std::string difficulty;    // "easy", "normal", "hard"; empty plays what the settings store holds
  // The length of a frame. Long scenario runs take larger frames (the fixed steps stay as they are).
  float frameSeconds = 1.0f / 60;
  // The screen the panels are laid out for (the bot's presses land where the panels are on it).
  int screenWidth = 1280;
  int screenHeight = 720;
};

struct InputTape {
  RunSettings settings;
  std::vector<TapeEvent> events;
  // The trace hash the recorded run ended with (0 when unknown).
  uint64_t traceHash = 0;

  Json ToJson() const;
  // Throws ContentError naming the file and the field when the tape is not one.
  static InputTape FromJson(const Json& j, const std::string& file);
  static InputTape Read(const std::string& file);
  bool Write(const std::string& file) const;
};

// The one way the bot's fingers reach the game: each event goes to the UI's pointer feed and, when a tape
// is being recorded, onto the tape.
class Fingers {
 public:
  Fingers(UIInput& input, InputTape* recording) : input_(input), recording_(recording) {}
  void Push(int64_t frame, PointerAction action, int pointer, const Vec2& at);
  void Down(int64_t frame, int pointer, const Vec2& at) { Push(frame, PointerAction::Down, pointer, at); }
  void Move(int64_t frame, int pointer, const Vec2& at) { Push(frame, PointerAction::Move, pointer, at); }
  void Up(int64_t frame, int pointer, const Vec2& at) { Push(frame, PointerAction::Up, pointer, at); }

 private:
  UIInput& input_;
  InputTape* recording_;
};

// Plays a tape back: the events of each frame are pushed before that frame runs.
class TapePlayer {
 public:
  TapePlayer(const InputTape& tape, UIInput& input) : tape_(tape), input_(input) {}
  void Feed(int64_t frame);
  bool finished() const { return next_ >= tape_.events.size(); }

 private:
  const InputTape& tape_;
  UIInput& input_;
  size_t next_ = 0;
};

}  // namespace hc::autoplay
