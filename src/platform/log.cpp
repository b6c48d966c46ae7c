#include "platform/log.h"

#include <spdlog/details/file_helper.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace hc {

namespace {

// A log file that rotates by size like spdlog's rotating sink (name.log, then name.1.log to name.N.log,
// the oldest dropped), except that the first file a run fills becomes name.start.log and is never
// rotated away: the start of a run (how it was started, what it loaded, the first faults) is what a
// report of a long session needs most, and it would be the first thing lost.
class KeepStartFileSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  KeepStartFileSink(std::string path, size_t maxBytes, size_t kept) : path_(std::move(path)), max_(maxBytes), kept_(kept) {
    file_.open(path_, false);
    size_ = file_.size();
  }
  static std::string Numbered(const std::string& path, const std::string& part) {
    auto [base, ext] = spdlog::details::file_helper::split_by_extension(path);
    return base + "." + part + ext;
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    spdlog::memory_buf_t formatted;
    formatter_->format(msg, formatted);
    if (size_ + formatted.size() > max_ && size_ > 0) Rotate();
    file_.write(formatted);
    size_ += formatted.size();
  }
  void flush_() override { file_.flush(); }

 private:
  void Rotate() {
    namespace fs = std::filesystem;
    file_.close();
    std::error_code ec;
    if (!startKept_) {
      fs::rename(path_, Numbered(path_, "start"), ec);
      startKept_ = true;
    } else {
      for (size_t i = kept_; i > 0; --i) {
        const std::string from = i == 1 ? path_ : Numbered(path_, std::to_string(i - 1));
        if (fs::exists(from, ec)) fs::rename(from, Numbered(path_, std::to_string(i)), ec);
      }
    }
    // A rename that failed still leaves the file bounded: it starts again empty.
    file_.open(path_, true);
    size_ = 0;
  }

  spdlog::details::file_helper file_;
  std::string path_;
  size_t max_, kept_;
  size_t size_ = 0;
  bool startKept_ = false;
};

struct LogState {
  std::shared_ptr<spdlog::logger> console;
  std::shared_ptr<spdlog::logger> file;
  bool consoleOn = true;
  bool debugOn = false;
  std::vector<LogCapture*> captures;
  // The file takes a line that repeats the one before it only as a count, written when another line
  // comes (or the file closes, or the count grows large): a fault logged every frame is one line and a
  // count, not megabytes that push the run's start out of the log.
  std::string lastText;
  LogLevel lastLevel = LogLevel::Plain;
  size_t repeats = 0;
  LogState() {
    console = std::make_shared<spdlog::logger>("herocity", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    console->set_pattern("[%l] %v");
    // The logger lets all levels through, so Write alone decides what is shown.
    console->set_level(spdlog::level::trace);
  }
};
// Built on first use, so logging already works during the start-up of other static objects.
LogState& State() {
  static LogState s;
  return s;
}
spdlog::level::level_enum ToSpd(LogLevel l) {
  switch (l) {
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    case LogLevel::Debug: return spdlog::level::debug;
    default: return spdlog::level::info;
  }
}
}  // namespace

namespace log {
namespace {
constexpr size_t kRepeatsPerCount = 100000;
void WriteRepeats(LogState& s) {
  if (s.repeats == 0 || !s.file) return;
  s.file->log(ToSpd(s.lastLevel), "(the line before came {} more time{})", s.repeats, s.repeats == 1 ? "" : "s");
  s.repeats = 0;
}
}  // namespace

void Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  const bool shown = level != LogLevel::Debug || s.debugOn;
  if (s.consoleOn && shown) s.console->log(ToSpd(level), "{}", text);
  if (s.file && shown) {
    if (level == s.lastLevel && text == s.lastText) {
      if (++s.repeats == kRepeatsPerCount) WriteRepeats(s);
    } else {
      WriteRepeats(s);
      s.file->log(ToSpd(level), "{}", text);
      s.lastText.assign(text);
      s.lastLevel = level;
    }
    if (level == LogLevel::Warning || level == LogLevel::Error) s.file->flush();
  }
  for (LogCapture* c : s.captures) c->lines_.push_back({level, std::string(text)});
}

bool OpenFile(const std::string& path, size_t maxBytes, size_t keptFiles) {
  LogState& s = State();
  try {
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    WriteRepeats(s);
    s.lastText.clear();
    auto sink = std::make_shared<KeepStartFileSink>(path, maxBytes, keptFiles);
    s.file = std::make_shared<spdlog::logger>("herocity-file", sink);
    s.file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    s.file->set_level(spdlog::level::trace);
    return true;
  } catch (const std::exception& e) {
    s.console->error("cannot open log file {}: {}", path, e.what());
    return false;
  }
}

void CloseFile() {
  LogState& s = State();
  WriteRepeats(s);
  s.lastText.clear();
  if (s.file) s.file->flush();
  s.file.reset();
}

void SetConsole(bool on) { State().consoleOn = on; }
void SetDebug(bool on) { State().debugOn = on; }
}  // namespace log

LogCapture::LogCapture() { State().captures.push_back(this); }
// Removal is by address, so captures may end in any order and Write is left with no dangling
// pointer.
LogCapture::~LogCapture() {
  auto& c = State().captures;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}
bool LogCapture::Contains(std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}
bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.level == level && l.text.find(text) != std::string::npos; });
}
size_t LogCapture::CountContaining(std::string_view fragment) const {
  return std::count_if(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}
size_t LogCapture::Count(std::string_view text) const {
  return std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; });
}

}  // namespace hc
