/*
 * Runs one set of key and value checks against both the in-memory and the SQLite store, then puts
 * the SQLite file through what only a file can suffer: restarts, oversized values, a writer killed
 * mid-stream, damage and foreign contents. The last part checks how the data folder is chosen and
 * made. Every fixture builds on a scratch folder, so a derived SetUp calls the base first and a
 * derived TearDown calls it last. Store kinds and kinds of damage are parameters carrying a
 * function, so a new case is one more entry in a Values list and the test bodies stay as they are.
 */
#include "platform/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>

#include "platform/log.h"
#include "platform/paths.h"

namespace hc {
namespace {

namespace fs = std::filesystem;

// ctest runs every test in its own process at the same time, so each one gets a folder of its own.
class ScratchTest : public ::testing::Test {
 protected:
  // The folder name joins the process id, the suite and the test, so two tests running at once
  // cannot meet in one folder.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterised tests have slashes in their names: "Kinds/SettingsStoreTest" becomes
    // "Kinds_SettingsStoreTest". Left in, each slash would start another folder level, and
    // TearDown would remove only the innermost one.
    std::replace(name.begin(), name.end(), '/', '_');
    dir_ = (fs::path(::testing::TempDir()) / ("herocity_" + std::to_string(getpid()) + "_" + name)).string();
    // A run that was killed never reached TearDown, and process ids come round again, so anything
    // already here is cleared first.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string File(const std::string& name) const { return dir_ + "/" + name; }
  std::string dir_;
};

std::string ReadBytes(const std::string& path) {
  // A folder or a missing path gives a marker instead of a failure, so before and after can be
  // compared even where there is no file to read.
  if (!fs::is_regular_file(path)) return "<not a file>";
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before the caller's next line opens it. What was there before is cut off.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Fills the string from a xorshift generator with a fixed start, so a failing case fails with the
// same bytes on every run. The start must not be zero: shifts and xors of zero stay zero. Each
// byte is the low byte of one state.
std::string Garbage(size_t size) {
  std::string bytes(size, '\0');
  uint32_t x = 2463534242u;
  for (char& c : bytes) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    c = static_cast<char>(x);
  }
  return bytes;
}

// ---- Behaviour every store shares ----

struct StoreKind {
  const char* name;
  // Makes the store for one test; a kind that keeps no file ignores the folder. A null result
  // fails the test in SetUp.
  std::function<std::unique_ptr<SettingsStore>(const std::string& dir)> make;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failures, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const StoreKind& kind, std::ostream* os) { *os << kind.name; }

class SettingsStoreTest : public ScratchTest, public ::testing::WithParamInterface<StoreKind> {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    store_ = GetParam().make(dir_);
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so the bodies use
    // store_ without checking it again.
    ASSERT_NE(store_, nullptr);
  }
  void TearDown() override {
    // The store goes before its folder does; the other way round would delete the file under an
    // open connection.
    store_.reset();
    ScratchTest::TearDown();
  }
  std::unique_ptr<SettingsStore> store_;
};

// Every step is applied to the store and to a plain map, and after each one all the probes are
// compared. A write that disturbs another key is caught at the step that did it: "Volume" must
// still be "loud" after "volume" becomes "3".
TEST_P(SettingsStoreTest, FollowsAModelThroughSetsOverwritesAndDeletes) {
  struct Step {
    std::string key;
    std::optional<std::string> value;  // nothing = delete
  };
  const Step steps[] = {
      {"volume", "7"},
      {"Volume", "loud"},  // keys are case-sensitive
      {"volume", "3"},
      {"language", "签到"},
      {"volume", std::nullopt},
      {"volume", std::nullopt},  // deleting a missing key is not an error
      {"volume", ""},            // an empty value is still a value
      {"language", std::string(100000, 'x')},
      {"", "the empty key is a key too"},
      {"Volume", std::nullopt},
  };
  // No step sets "volume " with its trailing space, so it must stay missing even while "volume" is
  // there.
  const char* probes[] = {"volume", "Volume", "volume ", "language", ""};
  std::map<std::string, std::string> model;
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& step = steps[i];
    SCOPED_TRACE("after step " + std::to_string(i) + " on '" + step.key + "'");
    if (step.value) {
      ASSERT_TRUE(store_->SetString(step.key, *step.value));
      model[step.key] = *step.value;
    } else {
      ASSERT_TRUE(store_->DeleteKey(step.key));
      model.erase(step.key);
    }
    for (const char* key : probes) {
      auto it = model.find(key);
      EXPECT_EQ(store_->HasKey(key), it != model.end()) << key;
      // No step stores the text "<fallback>", so a missing key cannot be mistaken for a stored
      // value.
      EXPECT_EQ(store_->GetString(key, "<fallback>"), it != model.end() ? it->second : "<fallback>") << key;
    }
  }
}

TEST_P(SettingsStoreTest, AnEmptyViewIsStoredAsAnEmptyValueNotAMissingOne) {
  // A default-constructed view has no buffer at all, unlike "".
  ASSERT_TRUE(store_->SetString("name", std::string_view{}));
  // SQLite binds a null text pointer as NULL, not as an empty string. HasKey and a fallback that
  // isn't empty together tell a stored "" from no value.
  EXPECT_TRUE(store_->HasKey("name"));
  EXPECT_EQ(store_->GetString("name", "<fallback>"), "");
  EXPECT_EQ(store_->GetString("missing"), "");
}

TEST_P(SettingsStoreTest, StoresAwkwardTextVerbatimAsKeysAndAsValues) {
  const std::string texts[] = {
      "it's",
      "x'); DROP TABLE settings; --",
      "?1 ?2 :key @value",
      "{} {:>10} %s %n",
      "line\nbreak\ttab",
      "  padded  ",
      "签到 · 英雄 🦸",
      std::string("nul\0inside", 10),
      std::string("nul", 3),
  };
  // All the keys go in before the first is read back, so two that collapse into one are noticed.
  // The last two match up to the NUL: cut there, the 10-byte "nul\0inside" would become "nul", and
  // the later write would replace the earlier.
  for (const std::string& t : texts) ASSERT_TRUE(store_->SetString(t, "value of " + t)) << t;
  for (const std::string& t : texts) {
    EXPECT_EQ(store_->GetString(t, "<missing>"), "value of " + t) << t;
    // The same text now serves as a value, under one key that each round overwrites.
    ASSERT_TRUE(store_->SetString("probe", t));
    EXPECT_EQ(store_->GetString("probe"), t);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SettingsStoreTest,
    ::testing::Values(StoreKind{"Memory", [](const std::string&) { return std::make_unique<MemorySettingsStore>(); }},
                      StoreKind{"Sqlite",
                                [](const std::string& dir) -> std::unique_ptr<SettingsStore> {
                                  return SqliteSettingsStore::Open(dir + "/settings.sqlite");
                                }}),
    [](const ::testing::TestParamInfo<StoreKind>& info) { return info.param.name; });

// ---- The settings file ----

using SqliteSettingsFileTest = ScratchTest;

TEST_F(SqliteSettingsFileTest, ValuesSurviveARestart) {
  // None of the parent folders exists yet, so Open has to make them. The scope below closes the
  // store, which makes the later reads come from the file.
  const std::string path = File("not/yet/made/settings.sqlite");
  {
    auto store = SqliteSettingsStore::Open(path);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetString("daily.checkin", "签到"));
    ASSERT_TRUE(store->SetString("volume", "7"));
    ASSERT_TRUE(store->SetString("volume", "3"));
    ASSERT_TRUE(store->SetString("tutorial", "seen"));
    ASSERT_TRUE(store->DeleteKey("tutorial"));
  }
  // The second round shows that opening and reading the file changed nothing in it.
  for (int restart = 0; restart < 2; ++restart) {
    auto store = SqliteSettingsStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("daily.checkin"), "签到");
    EXPECT_EQ(store->GetString("volume"), "3");
    EXPECT_FALSE(store->HasKey("tutorial"));
  }
}

// A value past what any setting needs is refused when stored, and one that a damaged or foreign file
// holds is refused when read, naming the file and the key, never taken whole into memory.
TEST_F(SqliteSettingsFileTest, AValueTooLargeIsRefusedNamingTheFileAndKey) {
  const std::string path = File("settings.sqlite");
  auto store = SqliteSettingsStore::Open(path);
  ASSERT_NE(store, nullptr);
  // One byte over the limit, the smallest size that has to be refused.
  const std::string huge(kMaxSettingBytes + 1, 'x');
  {
    LogCapture log;
    EXPECT_FALSE(store->SetString("archiveSign", huge));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot save setting 'archiveSign' to " + path));
  }
  EXPECT_FALSE(store->HasKey("archiveSign"));
  // The game's connection closes first, so the row below comes from a stranger and is read by a
  // store that never saw it written.
  store.reset();
  // Written past the game, as another program (or damage) could.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* put = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO settings(key, value) VALUES('archiveSign', ?1)", -1, &put, nullptr),
            SQLITE_OK);
  // SQLITE_STATIC tells SQLite not to copy the text, so huge has to stay alive and unchanged until
  // the statement is finalized.
  sqlite3_bind_text64(put, 1, huge.data(), huge.size(), SQLITE_STATIC, SQLITE_UTF8);
  EXPECT_EQ(sqlite3_step(put), SQLITE_DONE);
  sqlite3_finalize(put);
  sqlite3_close(db);
  // One oversized row doesn't make the whole file unusable: it still opens, and only reading that
  // key fails.
  store = SqliteSettingsStore::Open(path);
  ASSERT_NE(store, nullptr);
  LogCapture log;
  EXPECT_FALSE(store->Find("archiveSign"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot read setting 'archiveSign' from " + path));
}

TEST_F(SqliteSettingsFileTest, AnEmptyFileOpensAsAnEmptyStore) {
  // What a kill between creating the file and the first save leaves behind.
  const std::string path = File("settings.sqlite");
  // SQLite takes a file of zero bytes as a new, empty database, so this is not treated as damage.
  WriteBytes(path, "");
  {
    auto store = SqliteSettingsStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->HasKey("volume"));
    ASSERT_TRUE(store->SetString("volume", "5"));
  }
  auto store = SqliteSettingsStore::Open(path);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetString("volume"), "5");
}

bool ParseCount(const std::string& text, long* out) {
  auto digit = [](unsigned char c) { return c >= '0' && c <= '9'; };
  // Nine digits at most: 999999999 fits even a 32-bit long, so stol cannot throw. Signs, spaces
  // and an empty text are refused, which makes a half-written value fail here, and out is set only
  // on success.
  if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), digit)) return false;
  *out = std::stol(text);
  return true;
}

// A child process saves numbered pairs without end, the parent kills it once enough are reported,
// and the file is then opened as after a crash. The different counts let the kill land at
// different points in the file's growth.
TEST_F(SqliteSettingsFileTest, AWriterKilledAtAnyMomentLeavesCompleteValues) {
  const std::string path = File("settings.sqlite");
  for (long killAfter : {1, 4, 16, 60, 200}) {
    SCOPED_TRACE("killed after " + std::to_string(killAfter) + " writes");
    int progress[2];
    ASSERT_EQ(pipe(progress), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves only by _exit or by the signal, so it never returns into GoogleTest to run
    // the remaining tests a second time.
    if (child == 0) {
      // Writes word then count, each its own save, forever; tells the parent once killAfter pairs are in.
      close(progress[0]);
      auto store = SqliteSettingsStore::Open(path);
      if (!store) _exit(2);
      for (long i = 0;; ++i) {
        // The order matters to the check below: word goes first, so a kill between the two saves
        // of round 5 leaves "v5" beside a count of 4.
        if (!store->SetString("word", "v" + std::to_string(i)) || !store->SetString("count", std::to_string(i)))
          _exit(3);
        if (i + 1 == killAfter) {
          char done = 1;
          if (write(progress[1], &done, 1) != 1) _exit(4);
          close(progress[1]);
        }
      }
    }
    // The parent has to drop its own copy of the writing end. While it is open, read would wait
    // forever for a child that died early instead of returning 0.
    close(progress[1]);
    char done = 0;
    ssize_t got = read(progress[0], &done, 1);
    close(progress[0]);
    kill(child, SIGKILL);
    int status = 0;
    // Once the child has been reaped its file locks are gone, so opening the store below doesn't
    // compete with a dying writer.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Checked only now, so that a failure doesn't leave the child running. The exit status tells
    // where it stopped: 2 opening, 3 saving, 4 reporting.
    ASSERT_EQ(got, 1) << "the writer stopped early, exit status " << WEXITSTATUS(status);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer wasn't killed mid-stream";

    auto store = SqliteSettingsStore::Open(path);
    ASSERT_NE(store, nullptr);
    const std::string word = store->GetString("word");
    long wordIndex = -1, count = -1;
    ASSERT_TRUE(word.size() > 1 && word[0] == 'v' && ParseCount(word.substr(1), &wordIndex)) << word;
    ASSERT_TRUE(ParseCount(store->GetString("count"), &count)) << store->GetString("count");
    // Every save reported done before the signal is kept, and saves land in order: word runs at most one ahead.
    EXPECT_GE(count, killAfter - 1);
    // After 60 reported pairs count is at least 59. With count at 63, word may be "v63" or "v64";
    // anything else means a save was lost or came out of order.
    EXPECT_TRUE(wordIndex == count || wordIndex == count + 1) << word << " with count " << count;

    // Reading is not enough: the file must also take a new value and still hold it after another
    // opening.
    ASSERT_TRUE(store->SetString("word", "after the kill"));
    store.reset();
    store = SqliteSettingsStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("word"), "after the kill");
  }  // no connection stays open across the next fork
}

// 300 values of 200 bytes are 60,000 bytes, well over ten pages of 4096, so halving the file or
// overwriting a page hits stored data. The store is closed on return, before the caller damages
// the file.
void MakeStoreWithManyPages(const std::string& path) {
  auto store = SqliteSettingsStore::Open(path);
  ASSERT_NE(store, nullptr);
  for (int i = 0; i < 300; ++i)
    ASSERT_TRUE(store->SetString("key" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26))));
}

struct UnusableFile {
  // Also the last part of the test's name, so it has to be unique and made of letters, digits or
  // underscores.
  const char* what;
  // Prepares the damage; may point path elsewhere when the trouble is around the file rather than in it.
  std::function<void(const std::string& dir, std::string& path)> make;
};

void PrintTo(const UnusableFile& file, std::ostream* os) { *os << file.what; }

class SqliteUnusableFileTest : public ScratchTest, public ::testing::WithParamInterface<UnusableFile> {};

TEST_P(SqliteUnusableFileTest, IsRefusedByNameAndLeftUntouched) {
  std::string path = File("settings.sqlite");
  GetParam().make(dir_, path);
  // A failed assertion inside make only returns from that function; without this line the test
  // would go on with a file that was never prepared.
  ASSERT_FALSE(HasFatalFailure());
  const std::string before = ReadBytes(path);
  {
    LogCapture log;
    EXPECT_EQ(SqliteSettingsStore::Open(path), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, path)) << "no error names " << path;
  }
  // Refusing must not repair, empty or replace the file, since it may be another program's or
  // still be recoverable. Where the path isn't a file, both readings give the same marker.
  EXPECT_EQ(ReadBytes(path), before);
}

void OverwritePage(const std::string& path, size_t page) {
  std::string bytes = ReadBytes(path);
  // Pages count from 0 here, so page 3 is bytes 12288 to 16383 and the file must be longer than
  // 16384. The garbage has the length of what it replaces, so the file size gives nothing away.
  ASSERT_GT(bytes.size(), (page + 1) * 4096);
  bytes.replace(page * 4096, 4096, Garbage(4096));
  WriteBytes(path, bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqliteUnusableFileTest,
    ::testing::Values(
        UnusableFile{"Garbage", [](const std::string&, std::string& path) { WriteBytes(path, Garbage(4096)); }},
        UnusableFile{"TextFile",
                     [](const std::string&, std::string& path) { WriteBytes(path, "volume=7\nlanguage=en\n"); }},
        UnusableFile{"HeaderThenGarbage",
                     [](const std::string&, std::string& path) {
                       // The length of 16 takes in the NUL that ends SQLite's signature. With 8176
                       // more bytes the file is 8192 long, two whole pages, so only the contents
                       // are wrong.
                       WriteBytes(path, std::string("SQLite format 3\0", 16) + Garbage(8176));
                     }},
        UnusableFile{"Truncated",
                     [](const std::string&, std::string& path) {
                       MakeStoreWithManyPages(path);
                       // The header still counts the pages that were cut off.
                       fs::resize_file(path, fs::file_size(path) / 2);
                     }},
        UnusableFile{"SchemaPageOverwritten",
                     [](const std::string&, std::string& path) {
                       MakeStoreWithManyPages(path);
                       OverwritePage(path, 0);
                     }},
        UnusableFile{"DataPageOverwritten",
                     [](const std::string&, std::string& path) {
                       MakeStoreWithManyPages(path);
                       // The first page, with the header and the schema, stays good, so the damage
                       // shows only to an opening that looks further.
                       OverwritePage(path, 3);
                     }},
        UnusableFile{"SomeOtherProgramsDatabase",
                     [](const std::string&, std::string& path) {
                       sqlite3* db = nullptr;
                       ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
                       // The table has the expected name but other columns, so finding a table
                       // called settings is not enough to accept the file.
                       ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE settings(name TEXT, data BLOB)", nullptr, nullptr,
                                              nullptr),
                                 SQLITE_OK);
                       sqlite3_close(db);
                     }},
        UnusableFile{"AFolderInItsPlace", [](const std::string&, std::string& path) { fs::create_directories(path); }},
        UnusableFile{"AFileInPlaceOfItsFolder",
                     [](const std::string& dir, std::string& path) {
                       WriteBytes(dir + "/saves", "not a folder");
                       // The path now runs through a plain file, so its folder cannot be made. The
                       // test then looks for this new path in the error.
                       path = dir + "/saves/settings.sqlite";
                     }}),
    [](const ::testing::TestParamInfo<UnusableFile>& info) { return info.param.what; });

// ---- Where the data folder is ----

class DataFolderTest : public ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    for (const char* name : kVariables)
      if (const char* v = std::getenv(name)) saved_[name] = v;
  }
  void TearDown() override {
    for (const char* name : kVariables) {
      auto it = saved_.find(name);
      if (it != saved_.end()) setenv(name, it->second.c_str(), 1);
      else unsetenv(name);
    }
    SetDataFolderOverride("");
    ScratchTest::TearDown();
  }
  // Null removes the variable while "" sets it to nothing; the cases need both.
  static void Set(const char* name, const char* value) {
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  // SetUp and TearDown walk this list, so a variable that a test changes must be in it to be put
  // back.
  static constexpr const char* kVariables[] = {"HEROCITY_DATA_DIR", "XDG_DATA_HOME", "HOME"};
  std::map<std::string, std::string> saved_;
};

TEST_F(DataFolderTest, TheFlagBeatsTheVariableBeatsXdgBeatsHome) {
  struct Case {
    const char* what;
    const char* flag;  // null or empty: no --data-dir
    const char* variable;
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"flag", "/flag/dir", "/var/dir", "/xdg", "/home/p", "/flag/dir"},
      {"variable", nullptr, "/var/dir", "/xdg", "/home/p", "/var/dir"},
      {"xdg", nullptr, nullptr, "/xdg", "/home/p", "/xdg/herocity"},
      {"xdg with a trailing slash", nullptr, nullptr, "/xdg/", "/home/p", "/xdg/herocity"},
      {"home", nullptr, nullptr, nullptr, "/home/p", "/home/p/.local/share/herocity"},
      {"empty means unset", "", "", "", "/home/p", "/home/p/.local/share/herocity"},
      {"relative xdg is ignored", nullptr, nullptr, "relative/xdg", "/home/p", "/home/p/.local/share/herocity"},
      {"relative flag is kept", "saves", "/var/dir", "/xdg", "/home/p", "saves"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case sets the flag and all three variables, so nothing is left over from the case
    // before.
    SetDataFolderOverride(c.flag ? c.flag : "");
    Set("HEROCITY_DATA_DIR", c.variable);
    Set("XDG_DATA_HOME", c.xdg);
    Set("HOME", c.home);
    EXPECT_EQ(DataFolder(), c.expected);
    EXPECT_EQ(DefaultSettingsPath(), std::string(c.expected) + "/settings.sqlite");
  }
}

TEST_F(DataFolderTest, EnsureFolderMakesParentsButWontReplaceAFile) {
  const std::string nested = File("a/b/c");
  EXPECT_TRUE(EnsureFolder(nested));
  EXPECT_TRUE(fs::is_directory(nested));
  EXPECT_TRUE(EnsureFolder(nested));

  WriteBytes(File("file"), "keep me");
  // One path is the file itself, the other a folder beneath it. Both must fail with an error that
  // names them, and the file must keep its contents.
  for (const std::string& blocked : {File("file"), File("file/sub")}) {
    LogCapture log;
    EXPECT_FALSE(EnsureFolder(blocked)) << blocked;
    EXPECT_TRUE(log.Contains(LogLevel::Error, blocked)) << blocked;
  }
  EXPECT_EQ(ReadBytes(File("file")), "keep me");
}

}  // namespace
}  // namespace hc
