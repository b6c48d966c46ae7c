/*
 * Turns a run's settings and pointer events into JSON and back, and moves those events into the
 * UI, live or from a tape. Fingers::Push delivers an event and appends it to the tape being
 * recorded; ToJson and Write save that tape, Read and FromJson load it, and TapePlayer::Feed
 * delivers its events again by frame number. Loading checks what it reads and throws ContentError
 * at the first bad field, so a caller gets a complete tape or none. Events must stay in frame
 * order throughout, because Feed walks the list once from front to back.
 */
#include "autoplay/input_tape.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/content.h"
#include "platform/files.h"
#include "platform/reflect.h"

namespace hc::autoplay {

namespace {

// These words are the file format: FromJson compares against the same three, so a change here
// needs the same change there. The "?" is a word it refuses.
const char* ActionName(PointerAction a) {
  switch (a) {
    case PointerAction::Down: return "down";
    case PointerAction::Move: return "move";
    case PointerAction::Up: return "up";
  }
  return "?";
}

// Being noreturn lets callers end a branch with this call where a value would otherwise have to be
// returned.
[[noreturn]] void Bad(const std::string& file, const std::string& field, const std::string& why) {
  throw ContentError(file + ": " + field + ": " + why);
}

// Only a missing key yields the fallback. A key that is present but cannot be converted is an
// error, and the JSON library's exception is turned into a ContentError that names the file and
// field.
template <class T>
T Field(const Json& j, const char* key, const std::string& file, const std::string& where, T fallback) {
  if (!j.contains(key)) return fallback;
  try {
    return j.at(key).get<T>();
  } catch (const Json::exception&) {
    Bad(file, where + key, "has the wrong type");
  }
}

}  // namespace

Json InputTape::ToJson() const {
  Json events = Json::array();
  // One compact row per event: [frame, action, pointer, x, y].
  for (const TapeEvent& e : this->events) events.push_back(Json::array({e.frame, ActionName(e.action), e.pointer, e.at.x, e.at.y}));
  // The hash is part of the tape, so a tape saved before Finish has filled it in carries the value
  // it had until then.
  return Json{{"seed", std::to_string(settings.seed)},
              {"mode", settings.mode},
              {"level", settings.level},
              {"hero", settings.hero},
              {"heroKind", settings.heroKind},
              {"difficulty", settings.difficulty},
              {"seconds", settings.seconds},
              {"frameSeconds", settings.frameSeconds},
              {"screenWidth", settings.screenWidth},
              {"screenHeight", settings.screenHeight},
              {"traceHash", std::to_string(traceHash)},
              {"events", events}};
}

// Settings left out of the file take the fallbacks given here, but the event list has to be
// present, even if empty.
InputTape InputTape::FromJson(const Json& j, const std::string& file) {
  if (!j.is_object()) Bad(file, "(top)", "is not an object");
  InputTape t;
  // Seeds and hashes are 64-bit: kept as decimal text so no reader rounds them.
  auto whole = [&](const char* key) -> uint64_t {
    // A missing key reads as 0, which for traceHash means unknown.
    const std::string s = Field<std::string>(j, key, file, "", "0");
    try {
      size_t used = 0;
      const unsigned long long v = std::stoull(s, &used);
      // stoull stops at the first character that is not a digit and accepts a minus sign: "12x"
      // would give 12 with used = 2 of 3 characters, and "-1" would wrap to the largest 64-bit
      // value. The throw lands in the catch below, as do stoull's own errors for empty or
      // overflowing text.
      if (used != s.size() || s.empty() || s[0] == '-') throw std::invalid_argument(s);
      return v;
    } catch (const std::exception&) {
      Bad(file, key, "expected a whole number, got \"" + s + "\"");
    }
  };
  t.settings.seed = whole("seed");
  t.traceHash = whole("traceHash");
  t.settings.mode = Field<std::string>(j, "mode", file, "", "gta");
  if (t.settings.mode != "gta" && t.settings.mode != "mission" && t.settings.mode != "siege")
    Bad(file, "mode", "expected gta, mission or siege, got \"" + t.settings.mode + "\"");
  // Read wide, so a value past an int is refused rather than wrapped into range.
  // Whole numbers only: a fraction, or a number past 64 bits, is not converted but refused.
  auto wholeField = [&](const char* key, int64_t fallback) -> int64_t {
    if (!j.contains(key)) return fallback;
    // Non-negative integers may be held as unsigned, so 9223372036854775808 counts as an integer
    // yet does not fit int64_t; the second test refuses it before the conversion.
    if (!j[key].is_number_integer() || (j[key].is_number_unsigned() && j[key].get<uint64_t>() > INT64_MAX))
      Bad(file, key, "expected a whole number");
    return j[key].get<int64_t>();
  };
  const int64_t level = wholeField("level", 1), hero = wholeField("hero", 0);
  if (level < 1 || level > 99) Bad(file, "level", "expected 1 to 99");
  if (hero < 0 || hero > 2) Bad(file, "hero", "expected 0 to 2");
  t.settings.level = static_cast<int>(level);
  t.settings.hero = static_cast<int>(hero);
  t.settings.heroKind = Field<std::string>(j, "heroKind", file, "", "");
  t.settings.difficulty = Field<std::string>(j, "difficulty", file, "", "");
  if (!t.settings.difficulty.empty() && t.settings.difficulty != "easy" && t.settings.difficulty != "normal" &&
      t.settings.difficulty != "hard")
    Bad(file, "difficulty", "expected easy, normal or hard, got \"" + t.settings.difficulty + "\"");
  if (!t.settings.heroKind.empty() && t.settings.heroKind != "hulk" && t.settings.heroKind != "iron")
    Bad(file, "heroKind", "expected hulk, iron or nothing, got \"" + t.settings.heroKind + "\"");
  // Checked as read, before they are narrowed to a float.
  const double seconds = Field<double>(j, "seconds", file, "", 60);
  // Written as a negation so that NaN, for which both comparisons are false, is refused as well.
  if (!(seconds >= 0 && seconds <= 86400)) Bad(file, "seconds", "expected 0 to 86400");
  t.settings.seconds = static_cast<float>(seconds);
  const double frame = Field<double>(j, "frameSeconds", file, "", 1.0 / 60);
  if (!(frame >= 0.001 && frame <= 0.1)) Bad(file, "frameSeconds", "expected 0.001 to 0.1");
  t.settings.frameSeconds = static_cast<float>(frame);
  // These are the float bounds AutoplaySession::Start applies. It replaces a value outside them
  // with 1/60, which would replay the events at a different frame length.
  if (!(t.settings.frameSeconds >= 0.001f && t.settings.frameSeconds <= 0.1f))
    Bad(file, "frameSeconds", "expected 0.001 to 0.1");
  t.settings.screenWidth = Field<int>(j, "screenWidth", file, "", 1280);
  if (t.settings.screenWidth < 64 || t.settings.screenWidth > 16384) Bad(file, "screenWidth", "expected 64 to 16384");
  t.settings.screenHeight = Field<int>(j, "screenHeight", file, "", 720);
  if (t.settings.screenHeight < 64 || t.settings.screenHeight > 16384)
    Bad(file, "screenHeight", "expected 64 to 16384");
  if (!j.contains("events") || !j["events"].is_array()) Bad(file, "events", "missing or not a list");
  // Starting at 0 makes the order check below refuse a negative first frame too.
  int64_t last = 0;
  for (size_t i = 0; i < j["events"].size(); ++i) {
    const Json& row = j["events"][i];
    const std::string where = "events[" + std::to_string(i) + "]";
    // The order of these tests matters: the row must be known to be an array of five before its
    // elements are indexed.
    if (!row.is_array() || row.size() != 5 || !row[0].is_number_integer() || !row[1].is_string() ||
        !row[2].is_number_integer() || !row[3].is_number() || !row[4].is_number())
      Bad(file, where, "expected [frame, \"down\"|\"move\"|\"up\", pointer, x, y]");
    TapeEvent e;
    e.frame = row[0].get<int64_t>();
    // Equal frames are fine, since several events may fall in one frame. Frames 3, 3, 5 pass,
    // while 3, 5, 4 fails at the third row.
    if (e.frame < last) Bad(file, where, "frames go backwards");
    last = e.frame;
    const std::string a = row[1].get<std::string>();
    if (a == "down") e.action = PointerAction::Down;
    else if (a == "move") e.action = PointerAction::Move;
    else if (a == "up") e.action = PointerAction::Up;
    else Bad(file, where, "unknown action \"" + a + "\"");
    const int64_t pointer = row[2].get<int64_t>();
    // Checked at 64 bits, so an id too large for an int cannot wrap into another finger's id.
    if (pointer < 0 || pointer > std::numeric_limits<int32_t>::max()) Bad(file, where, "pointer id out of range");
    e.pointer = static_cast<int>(pointer);
    const double x = row[3].get<double>(), y = row[4].get<double>();
    // Tested as doubles, because converting a double beyond float's range is undefined.
    if (!(std::abs(x) <= 1e6 && std::abs(y) <= 1e6)) Bad(file, where, "position out of range (at most 1e6)");
    e.at = Vec2(static_cast<float>(x), static_cast<float>(y));
    t.events.push_back(e);
  }
  return t;
}

InputTape InputTape::Read(const std::string& file) { return FromJson(ReadJsonFile(file), file); }

bool InputTape::Write(const std::string& file) const { return WriteTextFile(file, ToJson().dump() + "\n"); }

// The event reaches the UI at once, whatever the frame number; that number only goes onto the
// tape. Callers must pass frames that never decrease, or FromJson will refuse the recorded tape.
void Fingers::Push(int64_t frame, PointerAction action, int pointer, const Vec2& at) {
  switch (action) {
    case PointerAction::Down: input_.PointerDown(pointer, at); break;
    case PointerAction::Move: input_.PointerMove(pointer, at); break;
    case PointerAction::Up: input_.PointerUp(pointer, at); break;
  }
  if (recording_) recording_->events.push_back({frame, action, pointer, at});
}

// Delivers what is due up to and including this frame, so events of a skipped frame are caught up
// on: after Feed(2), Feed(5) pushes events of frames 3 to 5 in tape order. next_ only moves
// forward, so each event is delivered once, and calls past the end do nothing.
void TapePlayer::Feed(int64_t frame) {
  while (next_ < tape_.events.size() && tape_.events[next_].frame <= frame) {
    const TapeEvent& e = tape_.events[next_++];
    switch (e.action) {
      case PointerAction::Down: input_.PointerDown(e.pointer, e.at); break;
      case PointerAction::Move: input_.PointerMove(e.pointer, e.at); break;
      case PointerAction::Up: input_.PointerUp(e.pointer, e.at); break;
    }
  }
}

}  // namespace hc::autoplay
