// A class's name as it reads in the code, for messages.
#pragma once

#include <string>
#include <typeinfo>

namespace jorvel {

std::string TypeName(const std::type_info& type);

}  // namespace jorvel
