#pragma once
// What the player reads, in the player's language. Texts are authored in Chinese; content/ui/strings.json
// gives each authored text its English, keyed by the text exactly as authored. The look-up happens where a
// text is drawn, so the game itself (its objects, logs, events, the bot's reading of the screen) only ever
// sees the authored text, and switching languages changes nothing but the picture.
//
// A text the code composes from an authored one and numbers ("第3天", "+500") is found by its shape: every run
// of digits stands for "{}" in the key ("第{}天"), and the English gets the same numbers back in order.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/world_system.h"

namespace hc {

class World;

enum class Language { Chinese, English };

// "zh" and "en" (also "zh_CN.UTF-8", "en_GB"...: the part before "_" or "."); nothing when unknown.
std::optional<Language> LanguageFromCode(std::string_view code);
const char* LanguageCode(Language language);

// The language the device is set to: the locale variables (LC_ALL, then LC_MESSAGES, then LANG), unless a
// test injected one. Chinese for a Chinese locale, English for any other that is set, nothing when none is
// (or when it is "C" or "POSIX", a machine's default rather than a player's choice).
class DeviceLocale : public WorldSystem {
 public:
  explicit DeviceLocale(World&) {}
  std::string Name() const;
  void Inject(std::string locale) { injected_ = std::move(locale); }
  void UseSystem() { injected_.reset(); }
  std::optional<Language> Preferred() const;

 private:
  std::optional<std::string> injected_;
};

// The language texts are shown in, for one world.
class TextLanguage : public WorldSystem {
 public:
  explicit TextLanguage(World&) {}
  Language current = Language::Chinese;
};

class StringTable {
 public:
  // content/ui/strings.json, read on first use; a broken file throws ContentError naming it and the entry.
  static const StringTable& Shared();
  static StringTable FromJson(const std::string& text, const std::string& fileName);

  // The English for an authored text (exactly, or by its shape), or nothing when the table lacks it.
  std::optional<std::string> English(std::string_view text) const;
  // The text as the language shows it: the authored text in Chinese; in English the table's entry, line by
  // line when the whole has none, and the authored text where the table has nothing (numbers, "×").
  std::string Translate(std::string_view text, Language language) const;
  // True when the text needs no entry (no Chinese in it) or has one.
  bool Covers(std::string_view text) const;
  size_t size() const { return entries_.size(); }

 private:
  std::map<std::string, std::string, std::less<>> entries_;
};

// The text as the world's language shows it.
std::string ShownText(World& world, std::string_view text);
// True when the text holds a CJK character (or a full-width sign).
bool HasChinese(std::string_view text);

}  // namespace hc
