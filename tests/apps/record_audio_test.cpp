// --record-audio: a run's sound written as a WAV file, headless (mixed without a sound card) and by the
// bot, and a path that cannot be written refused before the game plays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "apps/run_game.h"

namespace {

namespace fs = std::filesystem;

// The zeros stand for a file that could not be read, so tests check rate before dividing by it.
struct Wav {
  int channels = 0, rate = 0, bits = 0;
  std::vector<int16_t> samples;
};

// Reads the plain 44-byte header layout, with the samples directly behind it; a file with further
// chunks before its data would be misread.
Wav ReadWav(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string b = ss.str();
  Wav w;
  // Puts n bytes together with the lowest first: 0x44 0xAC gives 68 + 172 * 256 = 44100. It does
  // not check the range, so callers keep inside b.
  auto le = [&](size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v |= uint32_t(uint8_t(b[at + size_t(i)])) << (8 * i);
    return v;
  };
  if (b.size() < 44 || b.compare(0, 4, "RIFF") || b.compare(8, 4, "WAVE")) return w;
  w.channels = int(le(22, 2));
  w.rate = int(le(24, 4));
  w.bits = int(le(34, 2));
  const size_t bytes = le(40, 4);
  // Stops at the size the header declares or at the end of the file, whichever comes first, so a
  // header that promises too much cannot read beyond the buffer.
  for (size_t i = 44; i + 1 < 44 + bytes && i + 1 < b.size(); i += 2) w.samples.push_back(int16_t(le(i, 2)));
  return w;
}

class RecordAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) /
          ("herocity-record-audio-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Data() const { return "--data-dir " + (dir / "data").string(); }
  fs::path dir;
};

TEST_F(RecordAudio, AHeadlessRunWritesWhatItPlayed) {
  const fs::path wav = dir / "arena.wav";
  Outcome o = RunGame("--headless " + Data() + " --seed 3 --scene ArenaScene --crime-level 2 --seconds 8 --record-audio " +
                      wav.string());
  ASSERT_EQ(o.exitCode, 0) << o.output;
  EXPECT_NE(o.output.find("recorded 8.0 s of sound"), std::string::npos) << o.output;
  Wav w = ReadWav(wav);
  EXPECT_EQ(w.channels, 2);
  EXPECT_EQ(w.bits, 16);
  ASSERT_GT(w.rate, 0);
  // Samples of the two channels alternate, hence the division by 2: at 48000 Hz, 768000 samples
  // make 8 s.
  EXPECT_NEAR(double(w.samples.size()) / 2 / w.rate, 8.0, 0.05);
  int peak = 0;
  // Widened to int, as the magnitude of -32768 does not fit in 16 bits.
  for (int16_t s : w.samples) peak = std::max(peak, std::abs(int(s)));
  EXPECT_GT(peak, 1000) << "the music is heard";
  EXPECT_LT(peak, 32700) << "and never reaches full scale";
  // The partial file must be gone once the recording is finished.
  EXPECT_FALSE(fs::exists(dir / "arena.wav.part"));
}

TEST_F(RecordAudio, TheBotsRunIsRecordedAndPlaysAsItDoesSilent) {
  // The label and what follows it, 40 characters at most. Without a label it is empty, which is
  // checked below because two missing hashes would compare equal.
  auto hashOf = [](const std::string& out) {
    size_t at = out.find("trace hash");
    return at == std::string::npos ? std::string() : out.substr(at, 40);
  };
  const fs::path wav = dir / "bot.wav";
  // Same seed and length but separate data folders, so nothing the first run saves can change the
  // second.
  Outcome silent = RunGame("--bot --mode siege --seed 5 --seconds 20 " + Data() + "/a");
  Outcome heard = RunGame("--bot --mode siege --seed 5 --seconds 20 " + Data() + "/b --record-audio " + wav.string() +
                          " --record-audio-seconds 10");
  ASSERT_EQ(silent.exitCode, 0) << silent.output;
  ASSERT_EQ(heard.exitCode, 0) << heard.output;
  EXPECT_FALSE(hashOf(silent.output).empty()) << silent.output;
  EXPECT_EQ(hashOf(silent.output), hashOf(heard.output)) << "recording the sound changes nothing in the game";
  Wav w = ReadWav(wav);
  ASSERT_GT(w.rate, 0);
  // The game ran for 20 s, so a length of 10 s shows that the limit ended the recording and not
  // the run.
  EXPECT_NEAR(double(w.samples.size()) / 2 / w.rate, 10.0, 0.05) << "kept to the seconds asked for";
}

TEST_F(RecordAudio, APathThatCannotBeWrittenIsRefusedBeforeThePlay) {
  fs::create_directories(dir / "folder");
  struct Case {
    std::string path;
    const char* says;
  } cases[] = {
      {(dir / "missing" / "x.wav").string(), "there is no folder"},
      {(dir / "folder").string(), "expected a file name, not a folder"},
      {(dir / "data" / "settings.sqlite").string(), "one of the game's own files"},
  };
  // Exit code and message alone would not show when the refusal came; the absent "ran " shows that
  // no frames were played first.
  for (const Case& c : cases) {
    Outcome o = RunGame("--headless " + Data() + " --seconds 1 --record-audio " + c.path);
    EXPECT_NE(o.exitCode, 0) << c.path;
    EXPECT_NE(o.output.find(c.says), std::string::npos) << c.path << ":\n" << o.output;
    EXPECT_EQ(o.output.find("ran "), std::string::npos) << "refused before the game ran";
  }
}

}  // namespace
