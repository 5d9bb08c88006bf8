/*
 * Runs a command through `popen` in a shell that prints its own process id and then becomes the
 * command by `exec`, so the id read first is the one to kill.
 */
#include "support/program.h"

#include <fmt/format.h>
#include <signal.h>
#include <sys/wait.h>

#include <stdexcept>
#include <utility>

namespace jorvel {

Program::Program(const std::string& command) : mOutput(popen(fmt::format("echo $$; exec {}", command).c_str(), "r")) {
  if (!mOutput || std::fscanf(mOutput, "%d", &mProcess) != 1) throw std::runtime_error("cannot start " + command);
}

Program::~Program() {
  // `pclose` waits for the program to end, so it is killed first.
  Kill();
  if (mOutput) pclose(mOutput);
}

std::string Program::Read(const char* format) {
  char word[200] = "";
  if (std::fscanf(mOutput, format, word) != 1) return "";
  return word;
}

int Program::Wait() {
  const int status = pclose(std::exchange(mOutput, nullptr));
  // Keeps a later `Kill` from hitting a process that has since been given the same id.
  mProcess = 0;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Program::Kill() {
  if (mProcess > 0) kill(mProcess, SIGKILL);
}

}  // namespace jorvel
