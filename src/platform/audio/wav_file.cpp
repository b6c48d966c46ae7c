/*
 * Converts between WAV bytes and interleaved stereo floats. On the way in, ClipPcm loads a clip's
 * file and hands the bytes to DecodeWav, which walks the chunks, checks the format and resamples;
 * if either step fails, a synthesised sound is used. On the way out, WriteWavFile builds the whole
 * file in memory, then writes and renames it. Both directions share the little-endian helpers, and
 * no state is kept between calls.
 */
#include "platform/audio/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/log.h"

namespace hc {

namespace {

// There is no bounds check here, so callers must first make sure that `bytes` bytes exist at `at`.
// The unsigned char cast stops a byte such as 0x80 from sign-extending over the higher bits.
uint32_t Le(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(b[at + static_cast<size_t>(i)])) << (8 * i);
  return v;
}

void PutLe(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

// Every check comes before `out` is touched, so a failed decode leaves it as it was.
bool DecodeWav(const std::string& b, int rate, PcmBuffer& out, std::string* error) {
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
    return Fail(error, "not a WAV file (no RIFF/WAVE header)");
  int channels = 0, bits = 0;
  uint32_t fileRate = 0;
  size_t data = 0, dataBytes = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string id = b.substr(at, 4);
    const size_t size = Le(b, at + 4, 4);
    const size_t body = at + 8;
    // The loop condition keeps `body` within the file, so this subtraction cannot wrap.
    if (size > b.size() - body) return Fail(error, "the \"" + id + "\" chunk runs past the end of the file");
    if (id == "fmt ") {
      if (size < 16) return Fail(error, "the format chunk is too short");
      if (Le(b, body, 2) != 1) return Fail(error, "only uncompressed PCM is read");
      channels = static_cast<int>(Le(b, body + 2, 2));
      fileRate = Le(b, body + 4, 4);
      bits = static_cast<int>(Le(b, body + 14, 2));
    } else if (id == "data") {
      data = body;
      dataBytes = size;
    }
    // Chunks are padded to an even length: a 5-byte chunk is followed by one byte its size does
    // not count.
    at = body + size + (size & 1);
  }
  // Checked after the walk, so the format chunk may stand before or after the data.
  if (channels < 1 || channels > 2) return Fail(error, "expected 1 or 2 channels");
  if (bits != 8 && bits != 16) return Fail(error, "expected 8 or 16 bits a sample");
  if (fileRate < 1000 || fileRate > 192000) return Fail(error, "a sample rate from 1000 to 192000 Hz was expected");
  if (!data) return Fail(error, "no data chunk");
  const size_t step = static_cast<size_t>(channels * bits / 8);
  // Rounds down, dropping an incomplete last frame.
  const size_t frames = dataBytes / step;
  auto sample = [&](size_t frame, int ch) -> float {
    const size_t at = data + frame * step + static_cast<size_t>(ch * bits / 8);
    // 8-bit samples are unsigned with silence at 128, while 16-bit ones are signed.
    if (bits == 8) return (static_cast<float>(static_cast<unsigned char>(b[at])) - 128.0f) / 128.0f;
    return static_cast<float>(static_cast<int16_t>(Le(b, at, 2))) / 32768.0f;
  };
  // Source frames per output frame: 22050 Hz read at 44100 gives 0.5, so 100 frames become 200.
  const double ratio = static_cast<double>(fileRate) / rate;
  const size_t outFrames = frames == 0 ? 0 : static_cast<size_t>(std::llround(static_cast<double>(frames) / ratio));
  out.samples.assign(outFrames * 2, 0.0f);
  for (size_t i = 0; i < outFrames; ++i) {
    const double pos = static_cast<double>(i) * ratio;
    // Clamped because the last positions can have no right-hand neighbour: with 100 frames,
    // position 99.5 blends frame 99 with itself.
    const size_t a = std::min(frames - 1, static_cast<size_t>(pos));
    const size_t c = std::min(frames - 1, a + 1);
    const float t = static_cast<float>(pos - static_cast<double>(a));
    for (int ch = 0; ch < 2; ++ch) {
      // Mono feeds channel 0 to both ears.
      const int from = std::min(ch, channels - 1);
      out.samples[i * 2 + static_cast<size_t>(ch)] = sample(a, from) * (1 - t) + sample(c, from) * t;
    }
  }
  return true;
}

std::shared_ptr<const PcmBuffer> ClipPcm(const AudioClip& clip, int rate) {
  if (!clip.file.empty()) {
    std::ifstream in(clip.file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    auto pcm = std::make_shared<PcmBuffer>();
    std::string error = in ? "" : "cannot be read";
    if (in && DecodeWav(bytes.str(), rate, *pcm, &error)) return pcm;
    log::Error("audio: sound file \"{}\" of clip \"{}\": {}; a synthesised sound plays instead", clip.file, clip.name,
               error);
  }
  return std::make_shared<PcmBuffer>(SynthesizeClipSound(clip.name, clip.length, rate));
}

bool WriteWavFile(const std::string& path, const std::vector<float>& stereo, int rate, std::string* error) {
  const uint32_t dataBytes = static_cast<uint32_t>(stereo.size() / 2 * 4);
  std::string s;
  s.reserve(44 + dataBytes);
  s += "RIFF";
  // The size counts what follows this field: 4 for WAVE, 24 for the format chunk, 8 for the data
  // header, then the samples.
  PutLe(s, 36 + dataBytes, 4);
  s += "WAVEfmt ";
  PutLe(s, 16, 4);
  PutLe(s, 1, 2);
  PutLe(s, 2, 2);
  PutLe(s, static_cast<uint32_t>(rate), 4);
  PutLe(s, static_cast<uint32_t>(rate) * 4, 4);
  PutLe(s, 4, 2);
  PutLe(s, 16, 2);
  s += "data";
  PutLe(s, dataBytes, 4);
  for (size_t i = 0; i < stereo.size() / 2 * 2; ++i) {
    // NaN and infinity become silence, and clamping keeps the scaled value within 16 bits.
    const float v = std::isfinite(stereo[i]) ? std::clamp(stereo[i], -1.0f, 1.0f) : 0.0f;
    PutLe(s, static_cast<uint32_t>(static_cast<int16_t>(std::lround(v * 32767.0f))) & 0xffffu, 2);
  }
  const std::string temp = path + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return Fail(error, "cannot create \"" + temp + "\"");
    out.write(s.data(), static_cast<std::streamsize>(s.size()));
    out.flush();
    // Closed before the test, so an error in the final flush is caught too.
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return Fail(error, "cannot write \"" + temp + "\" (is the disk full?)");
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return Fail(error, "cannot move the recording to \"" + path + "\"");
  }
  return true;
}

}  // namespace hc
