#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace tolvane::steam {

// A request to Steam inside the bottle, expressed as its steam:// address.
struct SteamAction {
    enum class Kind { Store, Install, Run, Details, StoreHome, LibraryHome };

    Kind kind = Kind::StoreHome;
    // Meaningful for Store, Install, Run and Details only; 0 for the others.
    std::uint32_t appID = 0;

    static SteamAction store(std::uint32_t id) { return {Kind::Store, id}; }
    static SteamAction install(std::uint32_t id) { return {Kind::Install, id}; }
    static SteamAction run(std::uint32_t id) { return {Kind::Run, id}; }
    static SteamAction details(std::uint32_t id) { return {Kind::Details, id}; }
    static SteamAction storeHome() { return {Kind::StoreHome, 0}; }
    static SteamAction libraryHome() { return {Kind::LibraryHome, 0}; }

    std::string uri() const;

    friend bool operator==(const SteamAction&, const SteamAction&) = default;
};

}  // namespace tolvane::steam

template <>
struct std::hash<tolvane::steam::SteamAction> {
    std::size_t operator()(const tolvane::steam::SteamAction& action) const noexcept {
        return std::hash<std::uint64_t>()((static_cast<std::uint64_t>(action.kind) << 32) | action.appID);
    }
};
