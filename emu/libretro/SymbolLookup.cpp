/*
 * Wraps the system's dynamic loader: opening and closing a library, reading its error text and
 * finding exported names.
 */
#include "emu/libretro/SymbolLookup.h"

#include <dlfcn.h>

namespace zentaris::libretro {

void LibraryCloser::operator()(void* handle) const {
    if (handle != nullptr) dlclose(handle);
}

LibraryHandle open_library(const char* path) { return LibraryHandle(dlopen(path, RTLD_LAZY | RTLD_LOCAL)); }

// Reading the message also clears it, so a second call in a row gives the fallback text.
std::string last_dlerror() {
    const char* message = dlerror();
    return message != nullptr ? std::string(message) : std::string("unknown dlopen error");
}

Outcome<void*> load_symbol_address(void* library, std::string_view name) {
    const std::string text(name);
    // dlsym stops at the first zero byte, so "retro_run" followed by a zero and more text would
    // otherwise find retro_run.
    if (text.find('\0') != std::string::npos) return Outcome<void*>::failure("invalid symbol " + text);
    dlerror();
    void* address = dlsym(library, text.c_str());
    if (address == nullptr) {
        return Outcome<void*>::failure("Missing required Libretro symbol `" + text + "`");
    }
    return Outcome<void*>::success(address);
}

// Callers must test for null before calling the result.
SetControllerPortDevice load_optional_sym(void* library) {
    auto entry = load_sym<SetControllerPortDevice>(library, "retro_set_controller_port_device");
    return entry.ok() ? entry.value() : nullptr;
}

}  // namespace zentaris::libretro
