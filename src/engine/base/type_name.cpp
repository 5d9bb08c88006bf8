/*
 * Demangles a type's name, or gives the raw one if that fails; the demangler's buffer comes from
 * malloc, hence free.
 */
#include "engine/base/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace jorvel {

std::string TypeName(const std::type_info& type) {
  const std::unique_ptr<char, decltype(&free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), free);
  return name ? name.get() : type.name();
}

}  // namespace jorvel
