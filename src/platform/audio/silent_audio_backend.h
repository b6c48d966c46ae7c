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

  // The sounds asked for, oldest first: the newest kKeptRecords / 2 at least.
  static constexpr size_t kKeptRecords = size_t(1) << 16;
  const std::vector<PlayRecord>& played() const { return played_; }
  void ClearRecords() { played_.clear(); }
  // The current volume of a live voice (-1 if it has ended or was stopped).
  float VolumeOf(VoiceId v) const;
  size_t liveVoices() const;

 private:
  // A voice lives in a slot that its id names (the slot in the low half, a serial in the high half), so
  // every look-up is one index however many sound at once: a thousand soldiers each firing keep hundreds
  // of shots sounding, and every new shot asks after the earlier ones of its source.
  struct Voice {
    VoiceId id = 0;  // 0: a free slot
    double start = 0;
    double length = 0;
    bool loop = false;
    float volume = 1;
  };
  // When a voice that does not loop runs out: its slot is taken back once that time has come.
  struct Ending {
    double at;
    VoiceId id;
    bool operator<(const Ending& o) const { return at > o.at; }  // the earliest on top of the heap
  };
  Voice* Find(VoiceId v);
  const Voice* Find(VoiceId v) const;
  bool Sounding(const Voice& v) const { return v.loop || now_ < v.start + v.length; }
  void Free(uint32_t slot);
  std::string_view Intern(std::string_view s);

  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  double now_ = 0;
  uint32_t next_ = 1;  // the serial of the next voice
  std::vector<Voice> voices_;
  std::vector<uint32_t> freeSlots_;
  std::vector<Ending> endings_;  // a heap; entries of voices stopped early are skipped when they come up
  std::vector<PlayRecord> played_;
  std::unordered_set<std::string, NameHash, std::equal_to<>> names_;
};

}  // namespace hc
