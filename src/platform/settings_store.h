#pragma once
// The player's settings: string values under string keys that must outlive crashes and restarts.
// The game keeps one SqliteSettingsStore in the data folder; code that only needs somewhere to put
// settings takes a SettingsStore, so tests can hand it a MemorySettingsStore.
// Neither store is thread-safe: use each from one thread at a time.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace hc {

// The longest value a setting may have; longer ones are refused when stored and when read.
inline constexpr size_t kMaxSettingBytes = size_t{16} << 20;

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // The stored value, or nothing if the key isn't there (or couldn't be read, which is logged).
  virtual std::optional<std::string> Find(std::string_view key) = 0;
  // False, with an error logged, if the value couldn't be stored; the previous value then stays.
  virtual bool SetString(std::string_view key, std::string_view value) = 0;
  // Deleting a key that isn't there succeeds; false, with an error logged, only if the store couldn't change.
  virtual bool DeleteKey(std::string_view key) = 0;

  // Not virtual so the fallback's default can't differ between the base and a store's own declaration.
  bool HasKey(std::string_view key) { return Find(key).has_value(); }
  std::string GetString(std::string_view key, std::string_view fallback = "") {
    std::optional<std::string> v = Find(key);
    return v ? std::move(*v) : std::string(fallback);
  }
};

class MemorySettingsStore final : public SettingsStore {
 public:
  std::optional<std::string> Find(std::string_view key) override;
  bool SetString(std::string_view key, std::string_view value) override;
  bool DeleteKey(std::string_view key) override;

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

// One SQLite file with a settings(key, value) table. Every SetString or DeleteKey is its own durable
// transaction, so a crash or kill at any moment leaves each key with its old or its new value.
class SqliteSettingsStore final : public SettingsStore {
 public:
  // Opens the store at path, creating the file and its folder if needed. Null, with an error naming the
  // file, if it can't be opened or isn't a readable settings store; such a file is never changed, so
  // the player (or support) can still recover it.
  static std::unique_ptr<SqliteSettingsStore> Open(const std::string& path);
  ~SqliteSettingsStore() override;
  SqliteSettingsStore(const SqliteSettingsStore&) = delete;
  SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

  std::optional<std::string> Find(std::string_view key) override;
  bool SetString(std::string_view key, std::string_view value) override;
  bool DeleteKey(std::string_view key) override;
  const std::string& path() const { return path_; }

 private:
  SqliteSettingsStore() = default;
  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* find_ = nullptr;
  sqlite3_stmt* store_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
};

// The settings file in the player's data folder.
std::string DefaultSettingsPath();

}  // namespace hc
