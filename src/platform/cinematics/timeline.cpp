/*
 * Parses timeline JSON into read-only Timeline objects and shares them by name. FromJson rejects a
 * file at its first unknown, missing or contradictory field, and TimelineLibrary caches what it
 * returns, so references to one name normally share one object. A behaviour's timeline field is
 * read and written as that name through ReadContent and WriteContent. Holders share ownership, so
 * clearing the cache leaves timelines in use alive.
 */
#include "platform/cinematics/timeline.h"

#include <algorithm>

#include "platform/content.h"

namespace hc {

// Later steps assume the earlier checks held, so each failure has to leave by exception.
std::shared_ptr<const Timeline> Timeline::FromJson(const Json& j, const std::string& name, const std::string& fileName) {
  auto t = std::make_shared<Timeline>();
  t->name = name;
  ReadContext ctx;
  ctx.file = fileName;
  auto fail = [&](const std::string& field, const std::string& what) {
    ctx.field = field;
    ctx.Fail(what);
  };
  if (!j.is_object()) fail("", "expected {\"duration\": seconds, \"tracks\": [...]}");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "duration" && it.key() != "tracks") fail(it.key(), "unknown field");
  if (!j.contains("duration")) fail("duration", "missing");
  ctx.field = "duration";
  ReadValue(j["duration"], t->duration, ctx);
  // A looping director subtracts the duration until its time fits, so zero could never make
  // progress.
  if (!(t->duration > 0)) fail("duration", "must be more than 0 seconds");
  if (j.contains("tracks")) {
    if (!j["tracks"].is_array()) fail("tracks", "expected an array");
    for (size_t ti = 0; ti < j["tracks"].size(); ++ti) {
      const Json& tj = j["tracks"][ti];
      std::string tw = "tracks[" + std::to_string(ti) + "]";
      if (!tj.is_object()) fail(tw, "expected an object with \"name\" and \"events\"");
      TimelineTrack track;
      for (auto it = tj.begin(); it != tj.end(); ++it)
        if (it.key() != "name" && it.key() != "events") fail(tw + "." + it.key(), "unknown field");
      if (!tj.contains("name")) fail(tw + ".name", "missing");
      ctx.field = tw + ".name";
      ReadValue(tj["name"], track.name, ctx);
      if (track.name.empty()) fail(tw + ".name", "must not be empty");
      if (tj.contains("events")) {
        if (!tj["events"].is_array()) fail(tw + ".events", "expected an array");
        for (size_t ei = 0; ei < tj["events"].size(); ++ei) {
          const Json& ej = tj["events"][ei];
          std::string ew = tw + ".events[" + std::to_string(ei) + "]";
          if (!ej.is_object()) fail(ew, "expected an object");
          TimelineEvent e;
          for (auto it = ej.begin(); it != ej.end(); ++it) {
            // Set before the value is read, so a conversion error names the exact place, such as
            // tracks[0].events[2].time.
            ctx.field = ew + "." + it.key();
            if (it.key() == "time") ReadValue(*it, e.time, ctx);
            else if (it.key() == "message") ReadValue(*it, e.message, ctx);
            else if (it.key() == "int") { int v = 0; ReadValue(*it, v, ctx); e.intArg = v; }
            else if (it.key() == "activate") { bool v = false; ReadValue(*it, v, ctx); e.activate = v; }
            else ctx.Fail("unknown field");
          }
          if (!ej.contains("time")) fail(ew + ".time", "missing");
          // Both ends are allowed: an event at 0 is due on the first step, and one at the duration
          // fires as playback reaches the end.
          if (!(e.time >= 0 && e.time <= t->duration)) fail(ew + ".time", "must lie within the timeline's duration");
          // The two sides are equal when both are given or neither is. An explicit "activate":
          // false counts as given.
          if (e.message.empty() == !e.activate) fail(ew, "an event has either a \"message\" or an \"activate\"");
          if (e.intArg && e.message.empty()) fail(ew + ".int", "only a message takes an int");
          track.events.push_back(std::move(e));
        }
        // The file may list events in any order; those at the same time keep their file order.
        std::stable_sort(track.events.begin(), track.events.end(),
                         [](const TimelineEvent& a, const TimelineEvent& b) { return a.time < b.time; });
      }
      t->tracks.push_back(std::move(track));
    }
  }
  return t;
}

TimelineLibrary& TimelineLibrary::Shared() {
  static TimelineLibrary lib;
  return lib;
}

std::shared_ptr<const Timeline> TimelineLibrary::Get(const std::string& name) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  // Separators and ".." could lead outside the timelines folder. The cache is consulted first, so
  // names given to Add are not held to this.
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos)
    throw ContentError("timeline name \"" + name + "\" must be a plain name");
  std::string file = ContentRoot() + "/timelines/" + name + ".json";
  auto t = Timeline::FromJson(ReadJsonFile(file), name, file);
  // Stored only after a successful parse, so a failed load is read again on the next request.
  cache_[name] = t;
  return t;
}

std::shared_ptr<const Timeline> TimelineLibrary::Add(const std::string& name, const Json& j) {
  auto t = Timeline::FromJson(j, name, name + " (inline)");
  // Replaces an entry of the same name; references already handed out keep the earlier timeline.
  cache_[name] = t;
  return t;
}

void ReadContent(const Json& j, TimelineRef& out, ReadContext& ctx) {
  if (j.is_null()) {
    out.timeline.reset();
    return;
  }
  if (!j.is_string()) ctx.Fail("expected the name of a timeline or null");
  try {
    out.timeline = TimelineLibrary::Shared().Get(j.get<std::string>());
  } catch (const ContentError& e) {
    // The inner error describes the timeline file; this adds the field that asked for it.
    throw ContentError(std::string(e.what()) + " (named by " + ctx.Where() + ")");
  }
}

// Only the name is written, so a timeline made by Add reads back only while the library still
// holds it.
Json WriteContent(const TimelineRef& r) { return r.timeline ? Json(r.timeline->name) : Json(nullptr); }

}  // namespace hc
