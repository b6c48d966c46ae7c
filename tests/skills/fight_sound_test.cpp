// A fight heard as the player hears it: the arena at a high crime level, the gun hero firing back, the
// sound mixed in software and recorded. The mix is never silent, never clips, and is placed: shots and
// blasts come from where they happen, not all from the middle.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/audio/limiter.h"
#include "platform/audio/mixing_audio_backend.h"
#include "support/scenario.h"

namespace hc::test {
namespace {

TEST(FightSound, AFightIsHeardFromWhereItHappensAndNeverClips) {
  Scenario s({.scene = "ArenaScene", .isHulk = false, .frameSeconds = 1.0f / 30});
  ASSERT_TRUE(s.loaded()) << s.error();
  auto& audio = s.world().Service<AudioSystem>();
  audio.StartRecording(60);
  const double start = s.world().time().unscaledTime;
  ASSERT_TRUE(s.SpawnHero(s.world().FindByName("HeroSpawn")->position() + Vec3(0, 1.1f, 0)));
  s.Step(1);
  // The crime level's force comes in shooting; the gun fires by itself at what the crosshair locks.
  s.RaiseCrimeTo(4);
  s.Step(20);
  std::vector<float> rec;
  int rate = 0;
  ASSERT_TRUE(audio.TakeRecording(rec, rate));
  ASSERT_EQ(rate, MixingAudioBackend::kRate);
  const size_t frames = rec.size() / 2;
  EXPECT_NEAR(double(frames) / rate, s.world().time().unscaledTime - start, 0.05) << "in step with real time";

  float peak = 0;
  size_t atCeiling = 0, silentSeconds = 0;
  double sideDifference = 0, total = 0;
  for (size_t second = 0; second * rate < frames; ++second) {
    float loudest = 0;
    for (size_t f = second * rate; f < std::min(frames, (second + 1) * rate); ++f) {
      const float l = rec[2 * f], r = rec[2 * f + 1];
      loudest = std::max({loudest, std::fabs(l), std::fabs(r)});
      if (std::fabs(l) >= 0.999f || std::fabs(r) >= 0.999f) ++atCeiling;
      sideDifference += std::fabs(std::fabs(l) - std::fabs(r));
      total += std::fabs(l) + std::fabs(r);
    }
    peak = std::max(peak, loudest);
    if (loudest < 0.01f) ++silentSeconds;
  }
  EXPECT_EQ(atCeiling, 0u) << "clipped samples";
  EXPECT_LE(peak, Limiter::kCeiling);
  EXPECT_GT(peak, 0.1f) << "the fight is heard";
  EXPECT_EQ(silentSeconds, 0u) << "no second of the fight is silent (the music plays under it)";
  EXPECT_GT(sideDifference / total, 0.02) << "the two ears hear different things: sounds are placed";

  // What was heard: the hero's gun (its projectile actor), the enemies' fire, and the music under it all.
  bool gun = false, enemyFire = false, music = false;
  std::string heard;
  for (const PlayRecord& p : audio.silent()->played()) {
    heard += std::string(p.clip) + " ";
    gun |= p.clip == "飞机开炮";  // the gun hero's projectile actor (and the helicopters')
    enemyFire |= p.clip == "普通敌人攻击" || p.clip == "装甲车开炮" || p.clip == "飞机开炮" || p.clip == "坦克开炮";
    music |= p.clip == "BG";
  }
  EXPECT_TRUE(gun) << heard;
  EXPECT_TRUE(enemyFire) << heard;
  EXPECT_TRUE(music) << heard;
  EXPECT_FALSE(s.logs().Contains(LogLevel::Error, "audio:")) << "every clip's file was read";
}

}  // namespace
}  // namespace hc::test
