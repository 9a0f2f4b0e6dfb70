#pragma once

#include <utility>

namespace tolvane::app {

// The change rule of every published value of the models: the value is announced only when it really changed.
// Side effects that belong to every assignment (storing a preference, writing a file) are the setter's own and
// run whatever this returns. True when the value changed and was announced.
template <typename Owner, typename Value, typename Assigned>
bool publishValue(Owner* owner, Value& member, Assigned&& value, void (Owner::*changed)()) {
    if (member == value) return false;
    member = std::forward<Assigned>(value);
    emit(owner->*changed)();
    return true;
}

}  // namespace tolvane::app
