#pragma once
// A backend that makes no sound but keeps what was asked of it, so headless runs and tests can see it.
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace hc {

// One sound asked for. The names are the backend's own copies, valid as long as the backend: a clip or a
// source path is stored once however often it plays, so recording a shot costs nothing once it is known.
struct PlayRecord {
  std::string_view clip;
  std::string_view source;
  double gameTime = 0;
  bool oneShot = false;
  bool loop = false;
  float volume = 1;
  VoiceId voice = 0;
};

class SilentAudioBackend : public AudioBackend {
 public:
  VoiceId Play(const PlayRequest& r) override;
  void Stop(VoiceId v) override;
  void SetVolume(VoiceId v, float volume) override;
  bool IsPlaying(VoiceId v) const override;
  void Update(double realTime) override { now_ = realTime; }
  const char* name() const override { return "silent"; }

  const std::vector<PlayRecord>& played() const { return played_; }
  void ClearRecords() { played_.clear(); }
  // The current volume of a live voice (-1 if it has ended or was stopped).
  float VolumeOf(VoiceId v) const;
  size_t liveVoices() const;

 private:
  struct Voice {
    VoiceId id;
    double start;
    double length;
    bool loop;
    float volume;
  };
  Voice* Find(VoiceId v);
  const Voice* Find(VoiceId v) const;
  bool Sounding(const Voice& v) const { return v.loop || now_ < v.start + v.length; }
  std::string_view Intern(std::string_view s);

  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  double now_ = 0;
  VoiceId next_ = 1;
  std::vector<Voice> voices_;  // few sound at once: a list is searched faster than a table is kept
  std::vector<PlayRecord> played_;
  std::unordered_set<std::string, NameHash, std::equal_to<>> names_;
};

}  // namespace hc
