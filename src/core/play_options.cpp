/*
 * Settles language and difficulty at start, stores later changes and scales enemy hits and counts.
 * The language is held by the TextLanguage service, the difficulty by this object. Both scaling
 * methods read the difficulty at each call, so a change shows from the next call on.
 */
#include "core/play_options.h"

#include <cmath>

#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/world.h"

namespace hc {

std::optional<Difficulty> DifficultyFromName(std::string_view name) {
  if (name == "easy") return Difficulty::Easy;
  if (name == "normal") return Difficulty::Normal;
  if (name == "hard") return Difficulty::Hard;
  return std::nullopt;
}

// SetDifficulty stores these words and Choose reads them back through DifficultyFromName, so the
// two spellings must stay in step.
const char* DifficultyName(Difficulty d) {
  return d == Difficulty::Easy ? "easy" : d == Difficulty::Hard ? "hard" : "normal";
}

const char* DifficultyLabel(Difficulty d) { return d == Difficulty::Easy ? "简单" : d == Difficulty::Hard ? "困难" : "普通"; }

DifficultyScale ScaleOf(Difficulty d) {
  // Easy lets a new player stand and learn at crime level 0 for minutes rather than seconds; hard is for
  // one who clears the siege. Both stay within a factor the authored tables were tuned around.
  switch (d) {
    case Difficulty::Easy: return {0.5f, 0.6f};
    case Difficulty::Hard: return {1.5f, 1.4f};
    default: return {1, 1};
  }
}

// Writes nothing to the store, so a choice passed in leaves the saved one intact for the next
// start; the saved value is not even read then.
void PlayOptions::Choose(std::optional<Language> language, std::optional<Difficulty> difficulty) {
  SettingsStore& store = world_.Service<Preferences>().store();
  if (!language) {
    if (std::optional<std::string> saved = store.Find(kLanguageKey)) {
      // An unknown code leaves the option empty, which sends it on to the device's locale below.
      language = LanguageFromCode(*saved);
      if (!language) log::Warning("settings key \"{}\" holds \"{}\", not zh or en; the device's language is used", kLanguageKey, *saved);
    }
  }
  if (!language) language = world_.Service<DeviceLocale>().Preferred();
  world_.Service<TextLanguage>().current = language.value_or(Language::Chinese);

  if (!difficulty) {
    if (std::optional<std::string> saved = store.Find(kDifficultyKey)) {
      difficulty = DifficultyFromName(*saved);
      if (!difficulty)
        log::Warning("settings key \"{}\" holds \"{}\", not easy, normal or hard; normal is played", kDifficultyKey, *saved);
    }
  }
  difficulty_ = difficulty.value_or(Difficulty::Normal);
}

Language PlayOptions::language() const { return world_.Service<TextLanguage>().current; }

void PlayOptions::SetLanguage(Language language) {
  world_.Service<TextLanguage>().current = language;
  world_.Service<Preferences>().store().SetString(kLanguageKey, LanguageCode(language));
}

void PlayOptions::SetDifficulty(Difficulty difficulty) {
  difficulty_ = difficulty;
  world_.Service<Preferences>().store().SetString(kDifficultyKey, DifficultyName(difficulty));
}

// Normal returns before any float arithmetic, and zero or less is not raised to 1. Halves round
// away from zero: on easy a hit of 5 becomes 2.5 and lands as 3; on hard it becomes 7.5 and lands
// as 8.
int PlayOptions::EnemyDamage(int damage) const {
  if (difficulty_ == Difficulty::Normal || damage <= 0) return damage;
  return std::max(1, static_cast<int>(std::lround(damage * ScaleOf(difficulty_).enemyDamage)));
}

// A count of 0 stays 0, so no difficulty adds a kind. Of 4, easy keeps 2 (2.4) and hard 6 (5.6); a
// single one stays single on both.
int PlayOptions::EnemyCount(int authored) const {
  if (difficulty_ == Difficulty::Normal || authored <= 0) return authored;
  return std::max(1, static_cast<int>(std::lround(authored * ScaleOf(difficulty_).enemyForce)));
}

}  // namespace hc
