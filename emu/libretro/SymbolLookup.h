#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "emu/core/Outcome.h"
#include "emu/libretro/LibretroAbi.h"

namespace zentaris::libretro {

// A library opened with the system's dynamic loader; closed when the handle goes.
struct LibraryCloser {
    void operator()(void* handle) const;
};
using LibraryHandle = std::unique_ptr<void, LibraryCloser>;

// Opens with lazy binding and local symbols, so that one core's names never resolve another's. Null on
// failure; `last_dlerror` then tells why.
LibraryHandle open_library(const char* path);

// The loader's last error message, or "unknown dlopen error" when it has none.
std::string last_dlerror();

// The raw address of an exported name, or a failure text naming it.
Outcome<void*> load_symbol_address(void* library, std::string_view name);

// The entry point `name` typed as the caller expects. Nothing can check that the library's function really
// has that signature: the interface's declarations are the contract.
template <typename Function>
Outcome<Function> load_sym(void* library, std::string_view name) {
    auto address = load_symbol_address(library, name);
    if (!address.ok()) return Outcome<Function>::failure(address.error());
    return Outcome<Function>::success(reinterpret_cast<Function>(address.value()));
}

using SetControllerPortDevice = void (*)(unsigned port, unsigned device);

// `retro_set_controller_port_device` when the core exports it; a core without it is no failure.
SetControllerPortDevice load_optional_sym(void* library);

}  // namespace zentaris::libretro
