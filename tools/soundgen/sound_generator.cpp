#include "sound_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <stdexcept>

namespace soundgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
constexpr double kDt = 1.0 / kRate;

// Noise that depends only on its seed, so the files do not change between runs or libraries.
struct Noise {
  uint32_t s;
  explicit Noise(uint32_t seed) : s(seed ? seed : 1u) {}
  double operator()() {
    s ^= s << 13, s ^= s >> 17, s ^= s << 5;
    return static_cast<double>(s) / 2147483648.0 - 1.0;
  }
  double Uniform(double lo, double hi) { return lo + (hi - lo) * (0.5 * ((*this)() + 1.0)); }
};

// One-pole low pass: cheap smoothing of noise into rumble.
struct LowPass {
  double y = 0;
  double operator()(double x, double cutoff) {
    const double a = 1.0 - std::exp(-kTwoPi * std::clamp(cutoff, 1.0, kRate * 0.45) * kDt);
    y += a * (x - y);
    return y;
  }
};

struct HighPass {
  LowPass lp;
  double operator()(double x, double cutoff) { return x - lp(x, cutoff); }
};

// State-variable filter (trapezoidal form): stays stable while its cutoff sweeps.
struct Svf {
  double ic1 = 0, ic2 = 0;
  struct Out {
    double low, band, high;
  };
  Out operator()(double x, double cutoff, double q) {
    const double g = std::tan(kPi * std::clamp(cutoff, 10.0, kRate * 0.45) / kRate);
    const double k = 1.0 / std::max(q, 0.1);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    return {v2, v1, x - k * v1 - v2};
  }
};

// An oscillator whose pitch may change every sample.
struct Osc {
  double phase = 0;  // 0..1
  double Step(double freq) {
    phase += freq * kDt;
    phase -= std::floor(phase);
    return phase;
  }
  double Sine(double f) { return std::sin(kTwoPi * Step(f)); }
  double Saw(double f) { return 2 * Step(f) - 1; }
  double Square(double f, double duty = 0.5) { return Step(f) < duty ? 1.0 : -1.0; }
  double Triangle(double f) {
    double p = Step(f);
    return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
  }
};

double Decay(double t, double tau) { return t < 0 ? 0 : std::exp(-t / tau); }
// Rises in `attack` seconds, then decays with time constant tau.
double Hit(double t, double attack, double tau) {
  if (t < 0) return 0;
  return std::min(1.0, t / std::max(attack, 1e-4)) * std::exp(-std::max(0.0, t - attack) / tau);
}
// An exponential glide from a to b over `time` seconds, holding b after.
double Glide(double t, double a, double b, double time) {
  double u = std::clamp(t / time, 0.0, 1.0);
  return a * std::pow(b / a, u);
}
double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }
double Soft(double x) { return std::tanh(x); }

// A clip's samples. Loops write past their end into their start, so a tail carries over the seam.
struct Buffer {
  std::vector<double> s;
  bool wrap = false;
  Buffer(double seconds, bool loop) : s(static_cast<size_t>(std::lround(seconds * kRate)), 0.0), wrap(loop) {}
  size_t size() const { return s.size(); }
  double seconds() const { return static_cast<double>(s.size()) / kRate; }
  void Add(long i, double v) {
    if (wrap) {
      const long n = static_cast<long>(s.size());
      s[static_cast<size_t>(((i % n) + n) % n)] += v;
    } else if (i >= 0 && i < static_cast<long>(s.size())) {
      s[static_cast<size_t>(i)] += v;
    }
  }
  // Calls f(t) for each sample from `start` seconds for `length` seconds and adds what it gives.
  template <typename F>
  void Render(double start, double length, F&& f) {
    const long first = std::lround(start * kRate);
    const long count = std::lround(length * kRate);
    for (long j = 0; j < count; ++j) Add(first + j, f(static_cast<double>(j) * kDt));
  }
  // For a loop: draws `length` seconds and a little more, fading the extra out over the loop's start while
  // the start fades in, so filters and noise that do not repeat still meet without a click.
  template <typename F>
  void RenderLoop(F&& f) {
    const long n = static_cast<long>(s.size());
    const long fade = std::min<long>(n / 4, kRate / 10);
    for (long j = 0; j < n + fade; ++j) {
      double v = f(static_cast<double>(j) * kDt);
      if (j < fade) v *= static_cast<double>(j) / static_cast<double>(fade);
      if (j >= n) v *= 1.0 - static_cast<double>(j - n) / static_cast<double>(fade);
      Add(j, v);
    }
  }
  // A feedback echo over the whole clip (a loop's echo wraps round).
  void Echo(double delay, double feedback, double mix, double damping) {
    const size_t d = static_cast<size_t>(std::lround(delay * kRate));
    std::vector<double> line(s.size() + (wrap ? 0 : d), 0.0);
    LowPass lp;
    const int passes = wrap ? 2 : 1;  // a second pass lets the loop's tail feed its start
    std::vector<double> wet(s.size(), 0.0);
    std::vector<double> fb(s.size(), 0.0);
    for (int p = 0; p < passes; ++p)
      for (size_t i = 0; i < s.size(); ++i) {
        size_t from = i >= d ? i - d : (wrap ? i + s.size() - d : SIZE_MAX);
        double delayed = from == SIZE_MAX ? 0.0 : fb[from];
        double damped = lp(delayed, damping);
        fb[i] = s[i] + damped * feedback;
        wet[i] = damped;
      }
    for (size_t i = 0; i < s.size(); ++i) s[i] += wet[i] * mix;
  }
  // Fades the last `seconds` to nothing (for clips that must end clean).
  void FadeOut(double seconds) {
    const size_t n = std::min(s.size(), static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(n);
  }
  void FadeIn(double seconds) {
    const size_t n = std::min(s.size(), static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < n; ++i) s[i] *= static_cast<double>(i) / static_cast<double>(n);
  }
  std::vector<float> Normalised(double peak) const {
    double most = 1e-9;
    for (double v : s) most = std::max(most, std::fabs(v));
    std::vector<float> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) out[i] = static_cast<float>(s[i] * peak / most);
    return out;
  }
};

// ---- Building blocks ----

// One gunshot at `at`: a sharp crack, a body of filtered noise and a low thump. `weight` 0 (light rifle)
// to 1 (heavy machine gun) lowers and lengthens it.
void Gunshot(Buffer& b, double at, double weight, Noise& rng, double level = 1) {
  HighPass crackHp;
  Svf body;
  Osc thump;
  const double bodyCut = 2400 - 1400 * weight;
  const double bodyTau = 0.025 + 0.03 * weight;
  const double thumpHz = 140 - 60 * weight;
  const double detune = rng.Uniform(0.92, 1.08);
  b.Render(at, 0.05 + 0.2 * weight + 0.1, [&](double t) {
    double n = rng();
    double crack = crackHp(n, 3000) * Decay(t, 0.004) * 0.9;
    double bd = body(n, bodyCut * detune, 0.9).low * Hit(t, 0.001, bodyTau) * 2.2;
    double th = thump.Sine(Glide(t, thumpHz * 1.8 * detune, thumpHz * 0.6, 0.05)) * Hit(t, 0.002, 0.03 + 0.03 * weight);
    return level * Soft(1.6 * (crack + bd + th * 0.9));
  });
}

// A cannon or shell: a crack, then a deep falling boom and a rumbling tail that lasts `tail` seconds.
void Cannon(Buffer& b, double at, double size, double tail, Noise& rng, double level = 1) {
  HighPass crackHp;
  Svf rumble;
  LowPass boomLp;
  Osc boom, sub;
  b.Render(at, tail, [&](double t) {
    double n = rng();
    double crack = crackHp(n, 2500) * Decay(t, 0.006 + 0.004 * size);
    double cut = Glide(t, 2600 - 800 * size, 160, 0.35 + 0.2 * size);
    double rum = rumble(n, cut, 0.7).low * Hit(t, 0.002, 0.09 + 0.12 * size) * 2.4;
    double f = Glide(t, 150 - 40 * size, 38, 0.25 + 0.15 * size);
    double bm = boomLp(boom.Sine(f) + 0.4 * sub.Triangle(f * 0.5), 400) * Hit(t, 0.003, 0.12 + 0.14 * size) * 1.6;
    double env = t > tail - 0.08 ? (tail - t) / 0.08 : 1.0;  // ends clean
    return level * env * Soft(1.4 * (crack * 0.8 + rum + bm));
  });
}

// An explosion: crack, low boom, a noise roar that darkens as it fades, and debris crackling in the tail.
void Explosion(Buffer& b, double at, double size, double length, Noise& rng, double level = 1) {
  HighPass crackHp;
  Svf roar, roar2;
  Osc boom;
  LowPass boomLp, debrisLp;
  b.Render(at, length, [&](double t) {
    double n = rng();
    double crack = crackHp(n, 2000) * Decay(t, 0.01);
    double cut = Glide(t, 3500, 120, length * 0.8);
    double r = (roar(n, cut, 0.6).low + 0.5 * roar2(n, cut * 0.4, 1.2).low) * Hit(t, 0.004, 0.18 + 0.2 * size) * 2.6;
    double f = Glide(t, 90, 28, 0.5);
    double bm = boomLp(boom.Sine(f), 200) * Hit(t, 0.006, 0.25 + 0.2 * size) * 2.2;
    // Debris: sparse clicks, thinning out as the tail goes on.
    double debris = 0;
    if (t > 0.08 && rng.Uniform(0, 1) < 0.004 * Decay(t - 0.08, length * 0.35)) debris = rng() * 0.8;
    debris = debrisLp(debris, 3000) * 3.0;
    double env = t > length - 0.1 ? (length - t) / 0.1 : 1.0;
    return level * env * Soft(1.3 * (crack * 0.7 + r + bm + debris));
  });
}

// ---- The clips ----

std::vector<float> GunBurst(const ClipSpec& c, int shots, double gap, double weight, uint32_t seed,
                            double peak = 0.89) {
  Buffer b(c.seconds, false);
  Noise rng(seed);
  for (int i = 0; i < shots; ++i) Gunshot(b, i * gap + rng.Uniform(0, 0.004), weight, rng, i == 0 ? 1.0 : 0.85);
  b.FadeOut(0.02);
  return b.Normalised(peak);
}

std::vector<float> TankShell(const ClipSpec& c) {
  Buffer b(c.seconds, false);
  Noise rng(11);
  Cannon(b, 0, 1.0, c.seconds, rng);
  return b.Normalised(0.89);
}

std::vector<float> CarCannon(const ClipSpec& c) {
  Buffer b(c.seconds, false);
  Noise rng(12);
  Cannon(b, 0, 0.35, c.seconds, rng);
  Cannon(b, 0.16, 0.3, c.seconds - 0.16, rng, 0.7);
  return b.Normalised(0.89);
}

std::vector<float> MissileBlast(const ClipSpec& c) {
  Buffer b(c.seconds, false);
  Noise rng(13);
  Explosion(b, 0, 1.0, c.seconds, rng);
  return b.Normalised(0.89);
}

// A fighter going down: a falling cry of a buzzer over a small blast.
std::vector<float> Die(const ClipSpec& c) {
  Buffer b(c.seconds, false);
  Noise rng(14);
  Explosion(b, 0.05, 0.2, c.seconds - 0.05, rng, 0.7);
  Osc o;
  Svf f;
  b.Render(0, 0.45, [&](double t) {
    double hz = Glide(t, 420, 70, 0.45);
    return f(o.Saw(hz), 1400, 1.5).low * Hit(t, 0.01, 0.18) * 0.6;
  });
  b.FadeOut(0.05);
  return b.Normalised(0.85);
}

// A landed punch: a heavy low thud with a slap on top.
std::vector<float> Punch(const ClipSpec& c) {
  Buffer b(c.seconds, false);
  Noise rng(15);
  Osc thud;
  LowPass lp;
  HighPass slapHp;
  b.Render(0, c.seconds, [&](double t) {
    double n = rng();
    double th = thud.Sine(Glide(t, 170, 48, 0.12)) * Hit(t, 0.002, 0.07);
    double body = lp(n, 900) * Hit(t, 0.001, 0.03) * 3.0;
    double slap = slapHp(n, 2500) * Decay(t, 0.006);
    return Soft(1.8 * (th + body + slap * 0.7));
  });
  b.FadeOut(0.03);
  return b.Normalised(0.89);
}

// The hero taking a hit: a dull body blow (a short falling thump through a muffled crunch) with a metallic
// ring over it, duller and shorter than a punch landed, so a player tells being hit from hitting.
std::vector<float> HeroHit(const ClipSpec& c) {
  Buffer b(c.seconds, false);
  Noise rng(41);
  Osc thump, ring1, ring2;
  LowPass crunch;
  b.Render(0, c.seconds, [&](double t) {
    const double n = rng();
    const double th = thump.Sine(Glide(t, 120, 55, 0.09)) * Hit(t, 0.003, 0.06);
    const double body = crunch(n, 600) * Hit(t, 0.002, 0.04) * 2.5;
    const double ring = (ring1.Sine(1180) + 0.6 * ring2.Sine(1730)) * Hit(t, 0.001, 0.05) * 0.18;
    return Soft(1.6 * (th + body)) + ring;
  });
  b.FadeOut(0.03);
  return b.Normalised(0.8);
}

// A missed swing: a whoosh of air rising and falling.
std::vector<float> Whoosh(const ClipSpec& c, double low, double high, double q, uint32_t seed, double peak) {
  Buffer b(c.seconds, false);
  Noise rng(seed);
  Svf f;
  const double len = c.seconds;
  b.Render(0, len, [&](double t) {
    double u = t / len;
    double env = std::sin(kPi * std::pow(u, 0.7));
    double cut = low + (high - low) * std::sin(kPi * u);
    return f(rng(), cut, q).band * env * env;
  });
  return b.Normalised(peak);
}

std::vector<float> Footstep(const ClipSpec& c) {
  Buffer b(c.seconds, false);
  Noise rng(16);
  Osc thud;
  Svf scuff;
  b.Render(0, c.seconds, [&](double t) {
    double th = thud.Sine(Glide(t, 110, 60, 0.05)) * Hit(t, 0.002, 0.025);
    double sc = scuff(rng(), 2600, 0.8).band * Hit(t, 0.004, 0.035) * 1.4;
    return th + sc;
  });
  b.FadeOut(0.03);
  return b.Normalised(0.5);
}

// Two bright bell notes, the second ringing on.
std::vector<float> Coin(const ClipSpec& c) {
  Buffer b(c.seconds, false);
  auto bell = [&](double at, double hz, double tau, double level) {
    Osc a, h;
    b.Render(at, c.seconds - at, [&, hz, tau, level](double t) {
      return level * (a.Sine(hz) + 0.35 * h.Sine(hz * 3.01)) * Hit(t, 0.002, tau);
    });
  };
  bell(0, MidiHz(83), 0.05, 0.8);     // B5
  bell(0.07, MidiHz(88), 0.12, 1.0);  // E6
  b.FadeOut(0.04);
  return b.Normalised(0.7);
}

// A soft wooden tick for the screens' buttons.
std::vector<float> Click(const ClipSpec& c) {
  Buffer b(c.seconds, false);
  Noise rng(17);
  Osc a, h;
  HighPass hp;
  b.Render(0, c.seconds, [&](double t) {
    double tone = (a.Sine(Glide(t, 1500, 1100, 0.02)) * 0.8 + 0.3 * h.Sine(2900)) * Hit(t, 0.0008, 0.012);
    double tick = hp(rng(), 4000) * Decay(t, 0.002);
    return tone + tick * 0.5;
  });
  b.FadeOut(0.02);
  return b.Normalised(0.6);
}

// A laser shot: a buzzing wave that falls steeply in pitch.
std::vector<float> Laser(const ClipSpec& c, double from, double to, double fall, double tau, uint32_t seed) {
  Buffer b(c.seconds, false);
  Noise rng(seed);
  Osc o, m, s;
  Svf f;
  b.Render(0, c.seconds, [&](double t) {
    double hz = Glide(t, from, to, fall);
    double fm = m.Sine(hz * 0.5) * 0.6;
    double v = o.Square(hz * (1 + 0.02 * fm), 0.3) * 0.6 + s.Sine(hz * 2) * 0.4;
    return f(v, std::min(hz * 2.5, 6000.0), 1.2).low * Hit(t, 0.003, tau);
  });
  b.FadeOut(0.03);
  return b.Normalised(0.8);
}

// The power-up: a chord of saws rising as its filter opens, crowned by a shimmer.
std::vector<float> PowerUp(const ClipSpec& c) {
  Buffer b(c.seconds, false);
  Noise rng(18);
  const double ratios[] = {1.0, 1.5, 2.0, 2.52};
  for (double r : ratios) {
    Osc o1, o2;
    Svf f;
    b.Render(0, c.seconds, [&, r](double t) {
      double hz = Glide(t, 110 * r, 440 * r, 0.8);
      double v = o1.Saw(hz) + o2.Saw(hz * 1.006);
      double env = std::min(1.0, t / 0.1) * (t > c.seconds - 0.3 ? (c.seconds - t) / 0.3 : 1.0);
      return f(v, Glide(t, 300, 5000, 0.9), 2.0).low * env * 0.25;
    });
  }
  Osc sh;
  b.Render(0.7, c.seconds - 0.7, [&](double t) {
    return sh.Sine(MidiHz(93) * (1 + 0.01 * std::sin(kTwoPi * 9 * t))) * Hit(t, 0.02, 0.2) * 0.3;
  });
  return b.Normalised(0.85);
}

// Healing: a rising arpeggio of bells over a soft chord.
std::vector<float> Heal(const ClipSpec& c) {
  Buffer b(c.seconds, false);
  const int notes[] = {72, 76, 79, 84, 88};
  for (int i = 0; i < 5; ++i) {
    Osc a, h;
    const double hz = MidiHz(notes[i]);
    b.Render(i * 0.1, c.seconds - i * 0.1, [&, hz](double t) {
      return (a.Sine(hz) + 0.2 * h.Sine(hz * 2)) * Hit(t, 0.004, 0.25) * 0.5;
    });
  }
  for (int n : {60, 64, 67}) {
    Osc p;
    const double hz = MidiHz(n);
    b.Render(0, c.seconds, [&, hz](double t) {
      double env = std::sin(kPi * t / c.seconds);
      return p.Triangle(hz) * env * 0.15;
    });
  }
  b.FadeOut(0.05);
  return b.Normalised(0.8);
}

// The black hole: a deep throb under a roar of air sinking into it.
std::vector<float> BlackHole(const ClipSpec& c) {
  Buffer b(c.seconds, false);
  Noise rng(19);
  Osc sub, wob;
  Svf f, g;
  b.Render(0, c.seconds, [&](double t) {
    double u = t / c.seconds;
    double env = std::sin(kPi * std::pow(u, 0.6));
    double trem = 0.6 + 0.4 * wob.Sine(Glide(t, 3, 9, c.seconds));
    double s = sub.Sine(Glide(t, 70, 32, c.seconds)) * 0.9;
    double cut = Glide(t, 2200, 90, c.seconds);
    double air = (f(rng(), cut, 3.0).band * 1.5 + g(rng(), cut * 1.5, 6.0).band) * 0.9;
    return Soft(1.5 * (s + air) * env * trem);
  });
  return b.Normalised(0.89);
}

// The super laser's ten seconds: a humming beam that pulses, a whine over it, a swell in and a fade out.
std::vector<float> SuperLaser(const ClipSpec& c) {
  Buffer b(c.seconds, false);
  Noise rng(20);
  Osc a, a2, w, lfo, lfo2;
  Svf f;
  HighPass hiss;
  b.Render(0, c.seconds, [&](double t) {
    double pulse = 0.5 + 0.5 * lfo.Sine(6);
    double hum = (a.Saw(110) + a2.Saw(110.7) * 0.8);
    double beam = f(hum, 500 + 1800 * pulse, 3.0).low * 0.8;
    double whine = w.Sine(1760 * (1 + 0.006 * lfo2.Sine(5.5))) * 0.12;
    double fizz = hiss(rng(), 5000) * 0.08 * pulse;
    double env = std::min(1.0, t / 0.3) * (t > c.seconds - 0.6 ? (c.seconds - t) / 0.6 : 1.0);
    return Soft(1.2 * (beam + whine + fizz)) * env;
  });
  return b.Normalised(0.3);  // played at full volume on a source of its own, for ten seconds
}

// The rocket's launch: an ignition pop, then a hissing roar that recedes.
std::vector<float> Missile(const ClipSpec& c) {
  Buffer b(c.seconds, false);
  Noise rng(21);
  Svf f;
  LowPass lp;
  Osc tone;
  b.Render(0, c.seconds, [&](double t) {
    double n = rng();
    double pop = lp(n, 600) * Hit(t, 0.001, 0.03) * 3;
    double roar = f(n, Glide(t, 3000, 700, c.seconds), 1.0).band * Hit(t, 0.05, 0.35) * 1.6;
    double whistle = tone.Sine(Glide(t, 900, 500, c.seconds)) * Hit(t, 0.1, 0.3) * 0.15;
    return Soft(pop + roar + whistle);
  });
  b.FadeOut(0.1);
  return b.Normalised(0.85);
}

// The energy ball: a charge that climbs and trembles, then a round, heavy release.
std::vector<float> EnergyBall(const ClipSpec& c) {
  Buffer b(c.seconds, false);
  Noise rng(22);
  Osc ch, ch2, tr;
  b.Render(0, 0.5, [&](double t) {
    double hz = Glide(t, 200, 800, 0.5);
    double v = (ch.Sine(hz) + 0.5 * ch2.Sine(hz * 1.5)) * (0.7 + 0.3 * tr.Sine(24));
    return v * std::min(1.0, t / 0.4) * (t > 0.45 ? (0.5 - t) / 0.05 : 1.0) * 0.5;
  });
  Cannon(b, 0.48, 0.6, c.seconds - 0.48, rng, 1.0);
  return b.Normalised(0.85);
}

// A wingman's blaster: a quick bright "pew" with a ring.
std::vector<float> Blaster(const ClipSpec& c) { return Laser(c, 1600, 380, 0.09, 0.07, 23); }

// The mech's step: a heavy stomp, a clank of metal plates and the whine of a servo.
std::vector<float> MechStep(const ClipSpec& c) {
  Buffer b(c.seconds, false);
  Noise rng(24);
  Osc th, servo;
  LowPass lp;
  Svf sv;
  b.Render(0, c.seconds, [&](double t) {
    double stomp = th.Sine(Glide(t, 95, 40, 0.15)) * Hit(t, 0.003, 0.09) + lp(rng(), 500) * Hit(t, 0.002, 0.04) * 2.5;
    return Soft(1.5 * stomp);
  });
  const double partials[] = {523, 1187, 1871, 2693};
  for (int i = 0; i < 4; ++i) {
    Osc o;
    const double hz = partials[i], lvl = 0.22 / (1 + i * 0.5);
    b.Render(0.01, c.seconds - 0.01, [&, hz, lvl](double t) { return o.Sine(hz) * Hit(t, 0.001, 0.09) * lvl; });
  }
  b.Render(0.12, 0.3, [&](double t) {
    double env = std::sin(kPi * t / 0.3);
    return sv(servo.Saw(Glide(t, 260, 420, 0.3)), 1200, 2.0).low * env * 0.2;
  });
  b.FadeOut(0.04);
  return b.Normalised(0.89);
}

// A car's horn, two short blasts: two reedy tones a major third apart (as car horns pair them), each blast
// swelling in fast and cut off short.
std::vector<float> CarHorn(const ClipSpec& c) {
  Buffer b(c.seconds, false);
  for (double at : {0.0, 0.3}) {
    Osc low, high;
    LowPass lp;
    b.Render(at, 0.22, [&](double t) {
      const double env = std::min(1.0, t / 0.012) * std::min(1.0, (0.22 - t) / 0.02);
      const double tone = low.Square(415, 0.4) + 0.8 * high.Square(523, 0.4);
      return Soft(lp(tone, 2400) * 1.6) * env;
    });
  }
  b.FadeOut(0.02);
  return b.Normalised(0.8);
}

// Engine loops: every pitch is a whole number of cycles in the loop's length, so the seam is silent.
std::vector<float> CarEngine(const ClipSpec& c) {
  Buffer b(c.seconds, true);
  Noise rng(25);
  Osc fire, body, sub;
  LowPass lp, np;
  const double hz = 36;  // firing pulses a second
  b.RenderLoop([&](double) {
    double p = fire.Step(hz);
    double pulse = std::exp(-p * 6.0);  // each cylinder's bang
    double tone = body.Saw(hz * 2) * 0.5 + sub.Sine(hz) * 0.7;
    double noise = np(rng(), 800) * 2.0;
    return lp((tone + noise) * (0.35 + 0.65 * pulse), 900);
  });
  return b.Normalised(0.7);
}

std::vector<float> HeliRotor(const ClipSpec& c) {
  Buffer b(c.seconds, true);
  Noise rng(26);
  Osc blade, turbine, t2;
  Svf f;
  LowPass lp;
  b.RenderLoop([&](double) {
    double p = blade.Step(17);  // blade passes a second
    double chop = std::exp(-p * 9.0);
    double wash = f(rng(), 500, 0.8).low * 3.0 * (0.25 + chop);
    double whine = (turbine.Sine(1100) * 0.1 + t2.Sine(2203) * 0.04);
    return Soft(lp(wash, 1400) + whine);
  });
  return b.Normalised(0.7);
}

std::vector<float> TankEngine(const ClipSpec& c) {
  Buffer b(c.seconds, true);
  Noise rng(27);
  Osc fire, body, clank;
  LowPass lp, np;
  HighPass hp;
  b.RenderLoop([&](double) {
    double p = fire.Step(22);
    double pulse = std::exp(-p * 5.0);
    double tone = body.Saw(22) * 0.8;
    double noise = np(rng(), 400) * 2.5;
    double rumble = lp((tone + noise) * (0.4 + 0.6 * pulse), 500);
    double q = clank.Step(6);  // track links striking the wheels
    double links = hp(rng(), 2500) * std::exp(-q * 30.0) * 0.5;
    return rumble + links;
  });
  return b.Normalised(0.7);
}

// ---- The music ----

struct Note {
  double beat;    // from the start of its bar
  double beats;   // length
  int midi;
};

// A lead voice: a soft pulse wave with a little vibrato after the attack.
void LeadNote(Buffer& b, double at, double length, int midi, double level) {
  Osc o, o2, vib;
  LowPass lp;
  const double hz = MidiHz(midi);
  const double release = 0.08;
  b.Render(at, length + release, [&, hz](double t) {
    double v = t > 0.15 ? 1 + 0.004 * vib.Sine(5.2) : 1;
    double s = o.Square(hz * v, 0.3) * 0.6 + o2.Triangle(hz * v * 2) * 0.25;
    double env = std::min(1.0, t / 0.01) * (0.7 + 0.3 * Decay(t, 0.1));
    if (t > length) env *= std::max(0.0, 1 - (t - length) / release);
    return lp(s, 3200) * env * level;
  });
}

void BassNote(Buffer& b, double at, double length, int midi, double level) {
  Osc o, sub;
  Svf f;
  const double hz = MidiHz(midi);
  b.Render(at, length, [&, hz](double t) {
    double s = o.Saw(hz) * 0.7 + sub.Sine(hz * 0.5) * 0.5;
    double env = std::min(1.0, t / 0.005) * (0.6 + 0.4 * Decay(t, 0.08)) * (t > length - 0.02 ? (length - t) / 0.02 : 1);
    return f(s, 300 + 900 * Decay(t, 0.06), 1.4).low * env * level;
  });
}

void PadChord(Buffer& b, double at, double length, const std::vector<int>& notes, double level) {
  for (int n : notes) {
    Osc a, c;
    LowPass lp;
    const double hz = MidiHz(n);
    b.Render(at, length, [&, hz](double t) {
      double s = a.Saw(hz * 0.997) + c.Saw(hz * 1.003);
      double env = std::min(1.0, t / 0.3) * std::min(1.0, (length - t) / 0.3);
      return lp(s, 1100) * env * level;
    });
  }
}

void Kick(Buffer& b, double at, double level) {
  Osc o;
  b.Render(at, 0.3, [&](double t) { return o.Sine(Glide(t, 150, 45, 0.08)) * Hit(t, 0.002, 0.09) * level; });
}

void Snare(Buffer& b, double at, double level, Noise& rng) {
  Osc o;
  Svf f;
  b.Render(at, 0.25, [&](double t) {
    return (o.Triangle(Glide(t, 240, 180, 0.03)) * Hit(t, 0.001, 0.03) * 0.6 +
            f(rng(), 3500, 0.7).band * Hit(t, 0.001, 0.07) * 1.3) *
           level;
  });
}

void Hat(Buffer& b, double at, double tau, double level, Noise& rng) {
  HighPass hp, hp2;
  b.Render(at, tau * 6, [&](double t) { return hp2(hp(rng(), 6000), 6000) * Hit(t, 0.0005, tau) * level; });
}

// Sixteen bars at 120 beats a minute in A minor: two phrases over Am F C G, then a bridge over F G Em Am
// that turns on E major back into the start, so the loop never sounds as if it ended.
std::vector<float> Music(const ClipSpec& c) {
  Buffer b(c.seconds, true);
  Noise rng(28);
  const double beat = 0.5, bar = 4 * beat;
  struct Bar {
    int root;                 // bass, MIDI
    std::vector<int> chord;   // pad
    std::vector<Note> lead;
  };
  const std::vector<int> Am{57, 60, 64}, F{57, 60, 65}, C{55, 60, 64}, G{55, 59, 62}, Em{55, 59, 64}, E{56, 59, 64};
  const std::vector<Bar> bars = {
      {45, Am, {{0, 1, 76}, {1, 0.5, 81}, {1.5, 0.5, 79}, {2, 1, 76}, {3, 1, 72}}},
      {41, F, {{0, 1.5, 77}, {1.5, 0.5, 76}, {2, 1, 72}, {3, 1, 69}}},
      {48, C, {{0, 1, 79}, {1, 0.5, 76}, {1.5, 0.5, 79}, {2, 1.5, 76}, {3.5, 0.5, 74}}},
      {43, G, {{0, 1, 74}, {1, 1, 71}, {2, 1.5, 67}}},
      {45, Am, {{0, 0.5, 69}, {0.5, 0.5, 72}, {1, 0.5, 76}, {1.5, 1.5, 81}, {3, 0.5, 79}, {3.5, 0.5, 76}}},
      {41, F, {{0, 1, 77}, {1, 1, 81}, {2, 0.5, 79}, {2.5, 0.5, 77}, {3, 1, 76}}},
      {48, C, {{0, 0.5, 76}, {0.5, 0.5, 79}, {1, 1.5, 84}, {2.5, 0.5, 83}, {3, 1, 79}}},
      {43, G, {{0, 1.5, 74}, {1.5, 0.5, 79}, {2, 1, 77}, {3, 1, 74}}},
      {41, F, {{0, 1, 72}, {1, 1, 77}, {2, 1.5, 81}, {3.5, 0.5, 79}}},
      {43, G, {{0, 1, 79}, {1, 1, 74}, {2, 1, 71}, {3, 1, 74}}},
      {40, Em, {{0, 1.5, 76}, {1.5, 0.5, 79}, {2, 1, 83}, {3, 1, 79}}},
      {45, Am, {{0, 2, 81}, {2, 1, 76}, {3, 1, 72}}},
      {41, F, {{0, 0.5, 77}, {0.5, 0.5, 76}, {1, 0.5, 77}, {1.5, 1.5, 81}, {3, 1, 84}}},
      {43, G, {{0, 1, 83}, {1, 1, 79}, {2, 1, 74}, {3, 1, 71}}},
      {40, E, {{0, 1.5, 80}, {1.5, 0.5, 83}, {2, 1, 76}, {3, 1, 68}}},
      {45, Am, {{0, 1, 69}, {1, 0.5, 72}, {1.5, 0.5, 76}, {2, 2, 81}}},
  };
  for (size_t i = 0; i < bars.size(); ++i) {
    const double t0 = static_cast<double>(i) * bar;
    const Bar& br = bars[i];
    PadChord(b, t0, bar, br.chord, 0.05);
    for (const Note& n : br.lead) LeadNote(b, t0 + n.beat * beat, n.beats * beat - 0.03, n.midi, 0.22);
    // The bass walks in eighths: root, root, octave, root, with a fifth to lead into the next bar.
    const int walk[8] = {0, 0, 12, 0, 0, 12, 0, 7};
    for (int e = 0; e < 8; ++e) BassNote(b, t0 + e * beat / 2, beat / 2 - 0.02, br.root + walk[e] - 12 + 12, 0.3);
    // Drums: kick on one and three (and the "and" of two), snare on two and four, hats on the eighths.
    Kick(b, t0, 0.8);
    Kick(b, t0 + 1.5 * beat, 0.5);
    Kick(b, t0 + 2 * beat, 0.8);
    Snare(b, t0 + beat, 0.45, rng);
    Snare(b, t0 + 3 * beat, 0.45, rng);
    for (int e = 0; e < 8; ++e) Hat(b, t0 + e * beat / 2, e % 2 ? 0.03 : 0.015, e % 2 ? 0.18 : 0.1, rng);
    if (i % 4 == 0) Hat(b, t0, 0.25, 0.12, rng);  // an open hat marks each phrase
    if (i == 7 || i == 15)  // fills into the next half
      for (int s = 0; s < 4; ++s) Snare(b, t0 + 3 * beat + s * beat / 4, 0.25 + 0.07 * s, rng);
  }
  b.Echo(0.375, 0.3, 0.25, 2500);
  return b.Normalised(0.8);
}

const std::map<std::string, std::function<std::vector<float>(const ClipSpec&)>>& Makers() {
  static const std::map<std::string, std::function<std::vector<float>(const ClipSpec&)>> makers = {
      {"BG", Music},
      {"BTN01", Click},
      {"攻击", Punch},
      {"空拳", [](const ClipSpec& c) { return Whoosh(c, 300, 1600, 1.2, 29, 0.6); }},
      {"加特林", [](const ClipSpec& c) { return GunBurst(c, 4, 0.055, 0.3, 30); }},
      {"小激光", [](const ClipSpec& c) { return Laser(c, 2400, 260, 0.25, 0.12, 31); }},
      {"超级强化", PowerUp},
      {"恢复", Heal},
      {"黑洞", BlackHole},
      {"超级激光", SuperLaser},
      {"移动脚步", Footstep},
      {"坦克开炮", TankShell},
      {"装甲车开炮", CarCannon},
      // The heaviest gun is also the one fired most often (every gun shot of the flying hero), so it sits lower.
      {"飞机开炮", [](const ClipSpec& c) { return GunBurst(c, 3, 0.07, 0.9, 32, 0.55); }},
      {"普通敌人攻击", [](const ClipSpec& c) { return GunBurst(c, 3, 0.08, 0.0, 33); }},
      {"机器人攻击", Blaster},
      {"飞弹", Missile},
      {"元气弹", EnergyBall},
      {"飞弹爆炸", MissileBlast},
      {"DIE", Die},
      {"机甲移动", MechStep},
      {"获得金币", Coin},
      {"EngineCar", CarEngine},
      {"CarHorn", CarHorn},
      {"EngineHelicopter", HeliRotor},
      {"EngineTank", TankEngine},
      {"HeroHit", HeroHit},
  };
  return makers;
}

void PutLe(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

}  // namespace

const std::vector<ClipSpec>& Clips() {
  static const std::vector<ClipSpec> clips = {
      {"BG", "music.wav", 32.0, true},
      {"BTN01", "ui_click.wav", 0.15, false},
      {"攻击", "punch_hit.wav", 0.35, false},
      {"空拳", "punch_swing.wav", 0.3, false},
      {"加特林", "gatling.wav", 0.25, false},
      {"小激光", "laser.wav", 0.4, false},
      {"超级强化", "power_up.wav", 1.2, false},
      {"恢复", "heal.wav", 1.0, false},
      {"黑洞", "black_hole.wav", 1.5, false},
      {"超级激光", "super_laser.wav", 10.0, false},
      {"移动脚步", "footstep.wav", 0.25, false},
      {"坦克开炮", "tank_shell.wav", 0.6, false},
      {"装甲车开炮", "armoured_car_cannon.wav", 0.5, false},
      {"飞机开炮", "helicopter_gun.wav", 0.4, false},
      {"普通敌人攻击", "rifle_burst.wav", 0.3, false},
      {"机器人攻击", "wingman_blaster.wav", 0.3, false},
      {"飞弹", "missile_launch.wav", 0.8, false},
      {"元气弹", "energy_ball.wav", 1.0, false},
      {"飞弹爆炸", "explosion.wav", 1.0, false},
      {"DIE", "die.wav", 0.8, false},
      {"机甲移动", "mech_step.wav", 0.5, false},
      {"获得金币", "coin.wav", 0.4, false},
      {"EngineCar", "engine_car.wav", 1.0, true},
      {"CarHorn", "car_horn.wav", 0.6, false},
      {"EngineHelicopter", "engine_helicopter.wav", 1.0, true},
      {"EngineTank", "engine_tank.wav", 1.0, true},
      {"HeroHit", "hero_hit.wav", 0.22, false},
  };
  return clips;
}

std::vector<float> Synthesize(const ClipSpec& clip) {
  auto it = Makers().find(clip.name);
  if (it == Makers().end()) throw std::invalid_argument(std::string("no sound is drawn for the clip ") + clip.name);
  return it->second(clip);
}

std::string EncodeWav(const std::vector<float>& samples, int rate) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string s;
  s.reserve(44 + dataBytes);
  s += "RIFF";
  PutLe(s, 36 + dataBytes, 4);
  s += "WAVEfmt ";
  PutLe(s, 16, 4);
  PutLe(s, 1, 2);  // PCM
  PutLe(s, 1, 2);  // mono
  PutLe(s, static_cast<uint32_t>(rate), 4);
  PutLe(s, static_cast<uint32_t>(rate) * 2, 4);
  PutLe(s, 2, 2);
  PutLe(s, 16, 2);
  s += "data";
  PutLe(s, dataBytes, 4);
  for (float v : samples) {
    long q = std::lround(std::clamp(static_cast<double>(v), -1.0, 1.0) * 32767.0);
    PutLe(s, static_cast<uint32_t>(static_cast<int16_t>(q)) & 0xffffu, 2);
  }
  return s;
}

std::string ClipsJson() {
  std::string s = "{\n  \"clips\": {\n";
  const auto& clips = Clips();
  for (size_t i = 0; i < clips.size(); ++i) {
    char length[32];
    std::snprintf(length, sizeof length, "%.2f", clips[i].seconds);
    s += std::string("    \"") + clips[i].name + "\": {\"length\": " + length + ", \"file\": \"audio/" + clips[i].file +
         "\"}" + (i + 1 < clips.size() ? "," : "") + "\n";
  }
  s += "  }\n}\n";
  return s;
}

}  // namespace soundgen
