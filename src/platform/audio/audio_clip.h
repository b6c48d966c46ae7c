#pragma once
// Sound clips as content: a name, a length and optionally a sound file. A clip without a file is allowed
// (the desktop client synthesises a short sound for it), so the game can be authored before its sounds exist.
//
// content/audio/clips.json: { "clips": { "BG": {"length": 30, "file": "audio/bg.wav"}, "加特林": {"length": 0.4} } }
// File paths are relative to the content folder.
#include <map>
#include <memory>
#include <string>

#include "platform/reflect.h"

namespace hc {

struct AudioClip {
  std::string name;
  float length = 0;  // seconds
  std::string file;  // full path, or empty
};

// A content reference to a clip by name ("clip": "BG"); null means no clip.
struct AudioClipRef {
  std::shared_ptr<const AudioClip> clip;
  const AudioClip* operator->() const { return clip.get(); }
  const AudioClip* get() const { return clip.get(); }
  explicit operator bool() const { return clip != nullptr; }
  bool operator==(const AudioClipRef&) const = default;
};

void ReadContent(const Json& j, AudioClipRef& out, ReadContext& ctx);
Json WriteContent(const AudioClipRef& r);

class AudioClipLibrary {
 public:
  static AudioClipLibrary& Shared();
  static std::string ClipsFile();
  // Reads the clips file on first use (a missing file means no clips); throws ContentError on a bad one.
  AudioClipRef Find(const std::string& name);
  // For tools and tests: clips given here stand in for the clips file. A bad file adds nothing.
  void Add(const Json& j, const std::string& fileName, const std::string& baseDir = "");
  void Clear();

 private:
  void EnsureLoaded();
  std::map<std::string, std::shared_ptr<const AudioClip>> clips_;
  bool loaded_ = false;
};

}  // namespace hc
