#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "window_module.h"

namespace velka {

const WindowModule* LoadWindowModule(std::string* error) {
  static const WindowModule* loaded = nullptr;
  if (loaded != nullptr) return loaded;
  std::error_code code;
  const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", code).parent_path();
  const std::string path = (folder / kWindowModuleFile).string();
  // Opened once and kept for the rest of the program: SDL's own threads
  // and exit handlers live in it.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    *error = "cannot load the window module " + path + ": " + (why != nullptr ? why : "unknown error");
    return nullptr;
  }
  using Entry = const WindowModule* (*)();
  auto entry = reinterpret_cast<Entry>(dlsym(handle, kWindowModuleEntry));
  if (entry == nullptr) {
    *error = "the window module " + path + " has no " + kWindowModuleEntry;
    return nullptr;
  }
  loaded = entry();
  return loaded;
}

}  // namespace velka
