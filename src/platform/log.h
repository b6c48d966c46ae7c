#pragma once
// The game's log: plain, warning and error lines to the console and, once opened, a log file.
// Tests capture lines with LogCapture instead of reading the console.
#include <spdlog/fmt/fmt.h>

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace hc {

// Debug lines (whole tables, dumps) reach captures always but the console and the file only when asked
// for, so a long session's log stays small.
enum class LogLevel { Plain, Warning, Error, Debug };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace log {
void Write(LogLevel level, std::string_view text);
inline void Info(std::string_view text) { Write(LogLevel::Plain, text); }
inline void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
inline void Error(std::string_view text) { Write(LogLevel::Error, text); }
inline void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
// Formatted on the stack: a line logged per hit or per shot costs no heap (the buffer grows onto the heap
// only for lines of hundreds of characters).
template <class... A>
void WriteFormatted(LogLevel level, fmt::format_string<A...> f, A&&... a) {
  fmt::memory_buffer line;
  fmt::format_to(std::back_inserter(line), f, std::forward<A>(a)...);
  Write(level, std::string_view(line.data(), line.size()));
}
template <class... A>
void Info(fmt::format_string<A...> f, A&&... a) { WriteFormatted(LogLevel::Plain, f, std::forward<A>(a)...); }
template <class... A>
void Warning(fmt::format_string<A...> f, A&&... a) { WriteFormatted(LogLevel::Warning, f, std::forward<A>(a)...); }
template <class... A>
void Error(fmt::format_string<A...> f, A&&... a) { WriteFormatted(LogLevel::Error, f, std::forward<A>(a)...); }
template <class... A>
void Debug(fmt::format_string<A...> f, A&&... a) { WriteFormatted(LogLevel::Debug, f, std::forward<A>(a)...); }

// Adds a log file (appended to; its folder is created). Returns false with a console error if it can't be opened.
// The first time in a run the file passes maxBytes it becomes name.start.ext, kept whatever follows (the
// run's start); after that it becomes name.1.ext (the older ones move up, the oldest past keptFiles is
// dropped), so the log never takes more than about (keptFiles + 2) * maxBytes of the disk saves need.
// A line that repeats the one before it reaches the file as a count ("the line before came N more times").
inline constexpr size_t kLogFileBytes = 4 * 1024 * 1024;
inline constexpr size_t kLogFilesKept = 3;
bool OpenFile(const std::string& path, size_t maxBytes = kLogFileBytes, size_t keptFiles = kLogFilesKept);
void CloseFile();
// Debug lines to the console and the file too (off by default).
void SetDebug(bool on);
// Console output on or off (headless tests keep it quiet unless asked).
void SetConsole(bool on);
}  // namespace log

// Collects every line written while it lives (nested captures each see all lines).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<LogLine>& lines() const { return lines_; }
  // Two ways of matching, each named for what it does: a fragment anywhere in a line, or a whole line (the
  // game's fixed log texts are whole lines, so a longer line that merely contains one does not count).
  // Contains and CountContaining match fragments; ContainsLine and Count match whole lines.
  bool Contains(std::string_view fragment) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  size_t CountContaining(std::string_view fragment) const;
  bool ContainsLine(std::string_view line) const { return Count(line) != 0; }
  size_t Count(std::string_view line) const;
  void Clear() { lines_.clear(); }

 private:
  friend void log::Write(LogLevel, std::string_view);
  std::vector<LogLine> lines_;
};

}  // namespace hc
