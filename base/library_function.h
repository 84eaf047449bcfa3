// Libraries the programs open only when they need them (dlopen): a function
// of one found by its name.
#pragma once

#include <dlfcn.h>

namespace cartfolio {

template <typename Function>
bool FindFunction(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(library, name));
  return function != nullptr;
}

}  // namespace cartfolio
