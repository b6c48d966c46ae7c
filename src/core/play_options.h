#pragma once
// The player's choices that are not progress: the language texts are shown in and the difficulty. Both
// live in the settings store (never in the save record) and can be given on the command line for one run.
//
// Difficulty changes two things only: the hit points an enemy's hit takes from the hero, and how many of
// each kind the crime-level spawner keeps alive. Normal is the game as authored, to the bit.
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/strings.h"
#include "platform/world_system.h"

namespace hc {

class World;

enum class Difficulty { Easy, Normal, Hard };

// "easy", "normal", "hard"; nothing for anything else.
std::optional<Difficulty> DifficultyFromName(std::string_view name);
const char* DifficultyName(Difficulty difficulty);
// The difficulty's own word as the settings panel shows it (authored Chinese: 简单, 普通, 困难).
const char* DifficultyLabel(Difficulty difficulty);

struct DifficultyScale {
  float enemyDamage = 1;  // times each hit an enemy lands on the hero
  float enemyForce = 1;   // times the spawner's count of each kind
};
DifficultyScale ScaleOf(Difficulty difficulty);

class PlayOptions : public WorldSystem {
 public:
  static constexpr const char* kLanguageKey = "language";
  static constexpr const char* kDifficultyKey = "difficulty";

  explicit PlayOptions(World& world) : world_(world) {}

  // At start: the command line's choice, else the player's saved one, else (for the language) the device's
  // locale, else Chinese and normal. A saved value the game does not know is said once and passed over.
  void Choose(std::optional<Language> language, std::optional<Difficulty> difficulty);

  Language language() const;
  Difficulty difficulty() const { return difficulty_; }
  // Shown at once and kept for the next start.
  void SetLanguage(Language language);
  void SetDifficulty(Difficulty difficulty);
  // Only for this run (the command line, a replay): nothing is saved.
  void UseDifficulty(Difficulty difficulty) { difficulty_ = difficulty; }

  // A hit of `damage` from an enemy as this difficulty lands it (at least 1); normal gives it unchanged.
  int EnemyDamage(int damage) const;
  // The number of a kind the spawner keeps at this difficulty (at least 1 of a kind the table keeps).
  int EnemyCount(int authored) const;

 private:
  World& world_;
  Difficulty difficulty_ = Difficulty::Normal;
};

}  // namespace hc
