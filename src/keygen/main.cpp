// Run by the build: turns content/keys into the key enums and the rows of their tables.

#include <fstream>
#include <iostream>
#include <sstream>

#include "keygen/animator_states.h"
#include "keygen/asset_keys.h"

namespace {

// Leaves a file with the same text untouched, so its modification time stays and a build that goes
// by it need not recompile what includes the file.
void WriteIfChanged(const std::filesystem::path& file, const std::string& text) {
  std::ostringstream present;
  present << std::ifstream(file).rdbuf();
  if (present.str() == text) return;
  // The flush belongs to the test: a write that failed later, as the stream closed, would go
  // unnoticed.
  if (!(std::ofstream(file) << text << std::flush)) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

int main(int argc, char** argv) try {
  if (argc != 3) throw std::runtime_error("usage: keygen SOURCE_FOLDER OUTPUT_FOLDER");
  // Both results are complete before the first write, so a mistake in the source files leaves the
  // output folder as it was.
  const auto keys = jorvel::keygen::GenerateAssetKeys(argv[1]);
  const auto states = jorvel::keygen::GenerateAnimatorStates(argv[1]);

  const std::filesystem::path output = argv[2];
  std::filesystem::create_directories(output);
  WriteIfChanged(output / "addressable_key_enum.h", keys.header);
  WriteIfChanged(output / "addressable_key_rows.inc", keys.rows);
  WriteIfChanged(output / "animator_state_name_enum.h", states.header);
  WriteIfChanged(output / "animator_state_rows.inc", states.rows);
  return 0;
} catch (const std::exception& error) {
  std::cerr << error.what() << '\n';
  return 2;
}
