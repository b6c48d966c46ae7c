/*
 * Sends each log line to the console, to an optional rotating file and to the live captures, all
 * held in one shared state. Write is the single path for lines: it applies the console and debug
 * switches, then hands the line to each registered LogCapture whatever those switches say.
 * Captures register themselves on construction and leave on destruction.
 */
#include "platform/log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>

namespace hc {

namespace {
struct LogState {
  std::shared_ptr<spdlog::logger> console;
  std::shared_ptr<spdlog::logger> file;
  bool consoleOn = true;
  bool debugOn = false;
  std::vector<LogCapture*> captures;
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
void Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  const bool shown = level != LogLevel::Debug || s.debugOn;
  // The text goes in as an argument, so braces inside it are not read as format fields.
  if (s.consoleOn && shown) s.console->log(ToSpd(level), "{}", text);
  if (s.file && shown) {
    s.file->log(ToSpd(level), "{}", text);
    // Flushing here puts the problem and the buffered lines before it on disk even if the program
    // dies soon after.
    if (level == LogLevel::Warning || level == LogLevel::Error) s.file->flush();
  }
  for (LogCapture* c : s.captures) c->lines_.push_back({level, std::string(text)});
}

bool OpenFile(const std::string& path, size_t maxBytes, size_t keptFiles) {
  LogState& s = State();
  try {
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    // The last argument keeps the existing content. If this throws, a file opened earlier stays in
    // use.
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, maxBytes, keptFiles, false);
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
