#pragma once
// Timelines for cut-ins: a duration and named tracks of events at times (seconds). An event calls a named
// operation of the track's object (SendMessage, with an int if one is given) or switches that object on or
// off. Which object a track drives is the director's binding (see PlayableDirector).
//
// content/timelines/<Name>.json:
//   { "duration": 2.0,
//     "tracks": [ { "name": "Camera", "events": [ {"time": 0.0, "activate": true},
//                                                 {"time": 1.5, "message": "ShowMessionStart"},
//                                                 {"time": 2.0, "message": "SetStage", "int": 2} ] } ] }
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/reflect.h"

namespace hc {

struct TimelineEvent {
  float time = 0;
  std::string message;        // operation to call, or empty
  std::optional<int> intArg;  // passed to the operation
  std::optional<bool> activate;
};

struct TimelineTrack {
  std::string name;
  std::vector<TimelineEvent> events;  // sorted by time
};

struct Timeline {
  std::string name;
  float duration = 0;
  std::vector<TimelineTrack> tracks;
  // Throws ContentError naming the file and the field.
  static std::shared_ptr<const Timeline> FromJson(const Json& j, const std::string& name, const std::string& fileName);
};

struct TimelineRef {
  std::shared_ptr<const Timeline> timeline;
  const Timeline* operator->() const { return timeline.get(); }
  const Timeline* get() const { return timeline.get(); }
  explicit operator bool() const { return timeline != nullptr; }
};

void ReadContent(const Json& j, TimelineRef& out, ReadContext& ctx);
Json WriteContent(const TimelineRef& r);

class TimelineLibrary {
 public:
  static TimelineLibrary& Shared();
  // Reads content/timelines/<name>.json once; throws ContentError on a bad or missing file.
  std::shared_ptr<const Timeline> Get(const std::string& name);
  std::shared_ptr<const Timeline> Add(const std::string& name, const Json& j);  // tools and tests
  void Clear() { cache_.clear(); }

 private:
  std::map<std::string, std::shared_ptr<const Timeline>> cache_;
};

}  // namespace hc
