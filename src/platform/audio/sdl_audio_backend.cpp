/*
 * Plays the game's voices on a sound device through SDL2, or offers a stub that reports failure
 * where SDL2 is not built in. Game calls change the mixer and the voice places under the device
 * lock, while SDL's audio thread pulls finished blocks through Callback. Clips are decoded to the
 * device's rate, so Open has to succeed before anything is played. Decoded sounds stay in a cache.
 */
#include "platform/audio/sdl_audio_backend.h"

#if __has_include(<SDL2/SDL.h>) && !defined(HEROCITY_NO_SDL2)
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/log.h"

namespace hc {

namespace {

class SdlAudioBackend : public AudioBackend {
 public:
  // Closing the device comes first: it ends the callback, which uses the mixer and the recording
  // buffer of this object. The audio subsystem is shut down only if Open started it.
  ~SdlAudioBackend() override {
    if (dev_) SDL_CloseAudioDevice(dev_);
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // Returns false with SDL's message in `error` if no device opens. Whatever was started by then
  // is released by the destructor.
  bool Open(std::string* error) {
    // Without a sound card only a sound server can play; asking ALSA would only fill the terminal with
    // its complaints. The player's own SDL_AUDIODRIVER wins.
    if (!SDL_WasInit(SDL_INIT_AUDIO) && !SDL_getenv("SDL_AUDIODRIVER") && !std::filesystem::exists("/dev/snd"))
      SDL_SetHint(SDL_HINT_AUDIODRIVER, "pulseaudio,pipewire,jack");
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Failed(error);
      ownsSubsystem_ = true;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = this;
    // Only the rate may differ: the mixer always produces stereo floats.
    dev_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (dev_ == 0) return Failed(error);
    // The device may choose another rate than the 44100 asked for. Decoding, the limiter and
    // recordings all go by the real one, so it is stored before playback begins.
    rate_ = have.freq;
    mixer_.SetRate(rate_);
    // SDL opens devices paused; from here on the callback may run at any moment.
    SDL_PauseAudioDevice(dev_, 0);
    const char* driver = SDL_GetCurrentAudioDriver();
    log::Info("audio: SDL2 output through \"{}\" at {} Hz", driver ? driver : "?", rate_);
    return true;
  }

  VoiceId Play(const PlayRequest& r) override {
    if (!r.clip) return 0;
    // Decoding happens before the lock is taken, so reading a file does not hold up the audio
    // thread.
    auto pcm = Pcm(*r.clip);
    SDL_LockAudioDevice(dev_);
    uint64_t id = mixer_.Add(std::move(pcm), r.volume, r.loop);
    // The gains are set under the same lock as Add, so the voice's first block is already heard
    // from its place.
    if (id && r.placed) places_.Place(id, r.where, [&](uint64_t v, StereoGains g) { mixer_.SetGains(v, g.left, g.right); });
    SDL_UnlockAudioDevice(dev_);
    return id;
  }
  void Stop(VoiceId v) override {
    SDL_LockAudioDevice(dev_);
    mixer_.Stop(v);
    places_.Forget(v);
    SDL_UnlockAudioDevice(dev_);
  }
  void SetPosition(VoiceId v, const Vec3& where) override {
    SDL_LockAudioDevice(dev_);
    places_.Move(v, where, [&](uint64_t id, StereoGains g) { mixer_.SetGains(id, g.left, g.right); });
    SDL_UnlockAudioDevice(dev_);
  }
  void SetListener(const Listener& l) override {
    SDL_LockAudioDevice(dev_);
    places_.Listen(
        l, [&](uint64_t v, StereoGains g) { mixer_.SetGains(v, g.left, g.right); },
        [&](uint64_t v) { return mixer_.IsPlaying(v); });
    SDL_UnlockAudioDevice(dev_);
  }
  // The device's own output is kept: what the player heard, at the device's rate.
  bool StartRecording(double seconds) override {
    SDL_LockAudioDevice(dev_);
    // Counted in single floats, two per frame: 10 s at 44100 Hz make 882000.
    recordLimit_ = static_cast<size_t>(std::max(0.0, seconds) * rate_) * 2;
    recorded_.clear();
    // Memory is set aside here to spare the audio thread from growing the buffer as it appends.
    // The cap of 120 s keeps a very long limit from claiming all its memory at once.
    recorded_.reserve(std::min<size_t>(recordLimit_, static_cast<size_t>(rate_) * 2 * 120));
    recording_ = true;
    SDL_UnlockAudioDevice(dev_);
    return true;
  }
  bool TakeRecording(std::vector<float>& samples, int& rate) override {
    SDL_LockAudioDevice(dev_);
    // Read under the lock together with the samples. If no recording was started the result is
    // false and `samples` comes back empty.
    const bool on = recording_;
    samples = std::move(recorded_);
    recorded_.clear();
    SDL_UnlockAudioDevice(dev_);
    rate = rate_;
    return on;
  }
  void SetVolume(VoiceId v, float volume) override {
    SDL_LockAudioDevice(dev_);
    mixer_.SetVolume(v, volume);
    SDL_UnlockAudioDevice(dev_);
  }
  bool IsPlaying(VoiceId v) const override {
    SDL_LockAudioDevice(dev_);
    bool on = mixer_.IsPlaying(v);
    SDL_UnlockAudioDevice(dev_);
    return on;
  }
  const char* name() const override { return "SDL2"; }

 private:
  // SDL calls this on its own thread with the device lock already held, so it takes no lock
  // itself. Time spent here delays the sound and any game call waiting for the lock.
  static void Callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<SdlAudioBackend*>(user);
    float* out = reinterpret_cast<float*>(stream);
    // `len` is in bytes and a stereo frame takes 8, so 8192 bytes are 1024 frames.
    const size_t frames = static_cast<size_t>(len) / (2 * sizeof(float));
    self->mixer_.Mix(out, frames);
    if (self->recording_ && self->recorded_.size() < self->recordLimit_)
      self->recorded_.insert(self->recorded_.end(), out, out + std::min(frames * 2, self->recordLimit_ - self->recorded_.size()));
  }

  bool Failed(std::string* error) {
    if (error) *error = SDL_GetError();
    return false;
  }

  // Decoded sounds by clip, kept for the run; touched on the game thread only.
  std::shared_ptr<const PcmBuffer> Pcm(const AudioClip& clip) {
    // The prefix keeps a clip without a file apart from one whose file path equals its name.
    std::string key = clip.file.empty() ? "synth:" + clip.name : clip.file;
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    std::shared_ptr<PcmBuffer> pcm;
    if (!clip.file.empty()) pcm = LoadWav(clip.file);
    if (!pcm) pcm = std::make_shared<PcmBuffer>(SynthesizeClipSound(clip.name, clip.length, rate_));
    cache_[key] = pcm;
    return pcm;
  }

  // Reads a WAV file and converts it to stereo floats at the device's rate. Null means the file
  // could not be used, and Pcm then makes a sound instead.
  std::shared_ptr<PcmBuffer> LoadWav(const std::string& path) {
    SDL_AudioSpec wavFormat;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(path.c_str(), &wavFormat, &buf, &len)) {
      log::Error("audio: cannot read \"{}\": {}; a synthesised sound plays instead", path, SDL_GetError());
      return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS, 2, rate_) < 0) {
      log::Error("audio: cannot convert \"{}\": {}; a synthesised sound plays instead", path, SDL_GetError());
      SDL_FreeWAV(buf);
      return nullptr;
    }
    // SDL converts in place and the data may grow on the way, so the buffer is len_mult times the
    // file's size. The file's own buffer can be freed once it is copied.
    std::vector<Uint8> work(static_cast<size_t>(len) * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::copy(buf, buf + len, work.begin());
    SDL_FreeWAV(buf);
    size_t bytes = len;
    if (cvt.needed) {
      cvt.buf = work.data();
      cvt.len = static_cast<int>(len);
      if (SDL_ConvertAudio(&cvt) < 0) {
        log::Error("audio: cannot convert \"{}\": {}; a synthesised sound plays instead", path, SDL_GetError());
        return nullptr;
      }
      bytes = static_cast<size_t>(cvt.len_cvt);
    }
    auto pcm = std::make_shared<PcmBuffer>();
    // Rounds down to whole stereo frames: 20 bytes hold two frames, so 4 floats are kept and the
    // last 4 bytes dropped.
    pcm->samples.resize(bytes / (2 * sizeof(float)) * 2);
    std::memcpy(pcm->samples.data(), work.data(), pcm->samples.size() * sizeof(float));
    return pcm;
  }

  SDL_AudioDeviceID dev_ = 0;
  int rate_ = 44100;
  bool ownsSubsystem_ = false;
  mutable Mixer mixer_;
  VoicePlaces places_;  // guarded by the device lock, as the mixer
  bool recording_ = false;
  size_t recordLimit_ = 0;  // in samples
  std::vector<float> recorded_;
  std::map<std::string, std::shared_ptr<const PcmBuffer>> cache_;
};

}  // namespace

bool SdlAudioAvailable() { return true; }

// The caller owns the backend it gets. On failure the half-opened one is destroyed here and null
// is returned.
std::unique_ptr<AudioBackend> OpenSdlAudioBackend(std::string* error) {
  auto backend = std::make_unique<SdlAudioBackend>();
  if (!backend->Open(error)) return nullptr;
  return backend;
}

}  // namespace hc

#else

namespace hc {
bool SdlAudioAvailable() { return false; }
// Fails in the same way as a device that does not open, so callers need no separate case for a
// build without SDL2.
std::unique_ptr<AudioBackend> OpenSdlAudioBackend(std::string* error) {
  if (error) *error = "this build has no SDL2";
  return nullptr;
}
}  // namespace hc

#endif
