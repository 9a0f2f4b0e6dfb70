#pragma once

#include <memory>

#include "emu/core/ConsoleCore.h"

// The record behind the C interface's opaque session handle: one running core of any kind, owned until the
// session is closed. Every open function of the interface hands out a new one with `new`.
struct ZentarisSession {
    std::unique_ptr<zentaris::ConsoleCore> core;
};
