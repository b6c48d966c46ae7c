#pragma once
// The game's sounds, synthesised: every clip of content/audio/clips.json is drawn here from oscillators,
// noise and filters, and written as a small WAV file (mono, 16 bit, 22,050 Hz) beside the clips file.
// The same build gives the same bytes, so the checked-in files can be compared with a fresh run.
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

inline constexpr int kRate = 22050;

struct ClipSpec {
  const char* name;   // the clip's name as the game asks for it
  const char* file;   // under content/audio/
  double seconds;     // the clip's length; the file holds exactly this many samples
  bool loop;          // drawn so its end runs into its start without a click
};

// Every clip, in the order the clips file lists them.
const std::vector<ClipSpec>& Clips();

// The clip's samples, -1..1 (peaks normalised a little under full scale).
std::vector<float> Synthesize(const ClipSpec& clip);

// A 16-bit mono PCM WAV file's bytes.
std::string EncodeWav(const std::vector<float>& samples, int rate = kRate);

// content/audio/clips.json's text: each clip's length and file.
std::string ClipsJson();

}  // namespace soundgen
