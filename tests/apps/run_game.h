#pragma once
// The executable run as a player runs it, from a shell: what it printed (both streams) and how it ended.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

struct Outcome {
  int exitCode = -1;  // -1 when the program did not exit normally (a signal, an abort)
  std::string output;
};

inline Outcome RunGame(const std::string& arguments) {
  const std::string command = std::string(HEROCITY_EXE) + " " + arguments + " 2>&1";
  Outcome out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buffer{};
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  if (WIFEXITED(status)) out.exitCode = WEXITSTATUS(status);
  return out;
}
