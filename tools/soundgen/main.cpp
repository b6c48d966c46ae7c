// Writes the game's sounds: content/audio/*.wav and content/audio/clips.json.
//   soundgen [content-dir]
#include <cstdio>
#include <fstream>
#include <string>

#include "sound_generator.h"

namespace {
bool Write(const std::string& path, const std::string& bytes) {
  // Binary mode matters: in text mode Windows would write a 0x0A sample byte as two bytes.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // Closing flushes what is still buffered, so the test below also catches a late write failure.
  out.close();
  if (!out) {
    std::fprintf(stderr, "soundgen: could not write %s\n", path.c_str());
    return false;
  }
  std::printf("soundgen: wrote %s (%zu bytes)\n", path.c_str(), bytes.size());
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  const std::string audio = std::string(argc > 1 ? argv[1] : HEROCITY_CONTENT_DIR) + "/audio/";
  bool ok = true;
  // Write stands left of "&& ok", so after one failure the remaining files are still written and
  // the exit code stays 1.
  for (const soundgen::ClipSpec& c : soundgen::Clips())
    ok = Write(audio + c.file, soundgen::EncodeWav(soundgen::Synthesize(c))) && ok;
  ok = Write(audio + "clips.json", soundgen::ClipsJson()) && ok;
  return ok ? 0 : 1;
}
