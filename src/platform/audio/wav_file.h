#pragma once
// WAV files: reading a clip's sound for the software mixer, and writing what the mixer played (--record-audio).
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer.h"

namespace hc {

// 8- or 16-bit PCM, mono or stereo, at any rate: read into interleaved stereo at `rate` (resampled by
// straight lines between samples). False with `error` naming what is wrong.
bool DecodeWav(const std::string& bytes, int rate, PcmBuffer& out, std::string* error);

// The clip's sound at `rate`: its file, or the synthesised stand-in when it has none or the file cannot be
// read (that is logged once per clip by the caller's cache).
std::shared_ptr<const PcmBuffer> ClipPcm(const AudioClip& clip, int rate);

// Interleaved stereo floats as a 16-bit stereo WAV file. Written beside the target and renamed over it, so
// a failed write leaves any old file whole. False with `error` saying why.
bool WriteWavFile(const std::string& path, const std::vector<float>& stereo, int rate, std::string* error);

}  // namespace hc
