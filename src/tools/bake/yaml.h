// YAML source text to a Value whose every part knows its file and line.
// A plain scalar becomes null, a bool or a number when it reads as one; a quoted scalar is always text.
#pragma once

#include <filesystem>
#include <string>

#include "engine/base/value.h"

namespace jorvel {

// Both throw ValueError on bad syntax or a repeated key.
Value ParseYaml(const std::string& text, const std::string& fileName = "<text>");
Value ReadYamlFile(const std::filesystem::path& path);

}  // namespace jorvel
