// A program of the build, run by the shell beside the test, for tests that play the real programs together.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

namespace jorvel {

// Started by a shell that reports its process id first. It is killed when this goes.
class Program {
 public:
  explicit Program(const std::string& command);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program();

  // The next word that it prints, as `format` finds it.
  std::string Read(const char* format);
  // Its exit code; -1 when it was killed.
  int Wait();
  void Kill();

 private:
  FILE* mOutput;
  pid_t mProcess = 0;
};

}  // namespace jorvel
