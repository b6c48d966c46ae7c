#include "platform/settings_store.h"

#include <sqlite3.h>

#include <filesystem>

#include "platform/log.h"
#include "platform/paths.h"

namespace hc {

std::optional<std::string> MemorySettingsStore::Find(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool MemorySettingsStore::SetString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), std::string(value));
  return true;
}

bool MemorySettingsStore::DeleteKey(std::string_view key) {
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  return true;
}

namespace {
// Leaves a statement ready for its next use and drops the caller's views, which SQLite was only borrowing.
struct StatementReset {
  sqlite3_stmt* statement;
  ~StatementReset() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

// The connection's own message is the more useful one ("disk I/O error", "database is locked"), but a value
// refused while binding never reaches the connection.
std::string Reason(sqlite3* db, int rc) { return sqlite3_errcode(db) == rc ? sqlite3_errmsg(db) : sqlite3_errstr(rc); }

bool Bind(sqlite3_stmt* statement, int index, std::string_view text) {
  // An empty view may carry a null pointer, which SQLite would bind as NULL rather than as "".
  return sqlite3_bind_text64(statement, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                             SQLITE_UTF8) == SQLITE_OK;
}
}  // namespace

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::Open(const std::string& path) {
  if (path.empty()) {
    log::Error("cannot open settings: no file name given");
    return nullptr;
  }
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty() && !EnsureFolder(folder.string())) {
    log::Error("cannot open settings file {}: its folder can't be created", path);
    return nullptr;
  }

  std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore());
  store->path_ = path;
  auto fail = [&](std::string_view why) -> std::unique_ptr<SqliteSettingsStore> {
    log::Error("cannot open settings file {}: {}", path, why);
    // Closing a WAL database normally checkpoints into the main file; a file we just refused must stay as it is.
    if (store->db_) sqlite3_db_config(store->db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return nullptr;
  };
  sqlite3*& db = store->db_;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    return fail(db ? sqlite3_errmsg(db) : "out of memory");
  // A second copy of the game (or a tool) holding the file briefly should delay a save, not fail it.
  sqlite3_busy_timeout(db, 2000);
  if (sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
    return fail(sqlite3_errmsg(db));

  // SQLite opens lazily, so this is the first look at the file. The store is tiny, so checking every page
  // costs nothing and catches damage now rather than as mysteriously missing settings later.
  {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
      sqlite3_finalize(check);
      return fail(sqlite3_errmsg(db));
    }
    int rc = sqlite3_step(check);
    const unsigned char* text = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
    std::string verdict = text ? reinterpret_cast<const char*>(text) : "";
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return fail(sqlite3_errmsg(db));
    if (verdict != "ok") return fail("the file is damaged (" + verdict + ")");
  }

  // The statements are prepared against the table before switching to WAL, so a database whose settings
  // table has some other shape is refused before its file is touched.
  if (sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value TEXT NOT NULL)", nullptr,
                   nullptr, nullptr) != SQLITE_OK)
    return fail(sqlite3_errmsg(db));
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&store->find_, "SELECT value FROM settings WHERE key = ?1"},
      // One statement, so an overwrite is a single atomic transaction.
      {&store->store_,
       "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&store->erase_, "DELETE FROM settings WHERE key = ?1"},
  };
  for (auto [statement, sql] : statements)
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK)
      return fail(std::string("it isn't a settings store: ") + sqlite3_errmsg(db));

  if (sqlite3_db_readonly(db, "main") == 1) {
    log::Warning("settings file {} is read-only: changed settings won't be saved", path);
  } else {
    // A WAL commit syncs one file instead of a journal and the database. Filesystems without shared memory
    // keep the rollback journal, which with synchronous=FULL is just as safe, so the answer isn't checked.
    if (sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK)
      return fail(sqlite3_errmsg(db));
  }
  return store;
}

SqliteSettingsStore::~SqliteSettingsStore() {
  sqlite3_finalize(find_);
  sqlite3_finalize(store_);
  sqlite3_finalize(erase_);
  if (db_ && sqlite3_close(db_) != SQLITE_OK) log::Error("settings file {} didn't close cleanly", path_);
}

std::optional<std::string> SqliteSettingsStore::Find(std::string_view key) {
  StatementReset reset{find_};
  int rc = Bind(find_, 1, key) ? sqlite3_step(find_) : SQLITE_TOOBIG;
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) {
    log::Error("cannot read setting '{}' from {}: {}", key, path_, Reason(db_, rc));
    return std::nullopt;
  }
  // A value no setting of the game comes near is a damaged or foreign file; taking it in whole could
  // exhaust the memory.
  const size_t bytes = static_cast<size_t>(sqlite3_column_bytes(find_, 0));
  if (bytes > kMaxSettingBytes) {
    log::Error("cannot read setting '{}' from {}: its value has {} bytes, more than the {} a setting may have", key,
               path_, bytes, kMaxSettingBytes);
    return std::nullopt;
  }
  const char* text = reinterpret_cast<const char*>(sqlite3_column_text(find_, 0));
  return std::string(text ? text : "", bytes);
}

bool SqliteSettingsStore::SetString(std::string_view key, std::string_view value) {
  if (value.size() > kMaxSettingBytes) {
    log::Error("cannot save setting '{}' to {}: its value has {} bytes, more than the {} a setting may have", key,
               path_, value.size(), kMaxSettingBytes);
    return false;
  }
  StatementReset reset{store_};
  int rc = Bind(store_, 1, key) && Bind(store_, 2, value) ? sqlite3_step(store_) : SQLITE_TOOBIG;
  if (rc == SQLITE_DONE) return true;
  log::Error("cannot save setting '{}' to {}: {}", key, path_, Reason(db_, rc));
  return false;
}

bool SqliteSettingsStore::DeleteKey(std::string_view key) {
  StatementReset reset{erase_};
  int rc = Bind(erase_, 1, key) ? sqlite3_step(erase_) : SQLITE_TOOBIG;
  if (rc == SQLITE_DONE) return true;
  log::Error("cannot delete setting '{}' from {}: {}", key, path_, Reason(db_, rc));
  return false;
}

std::string DefaultSettingsPath() { return (std::filesystem::path(DataFolder()) / "settings.sqlite").string(); }

}  // namespace hc
