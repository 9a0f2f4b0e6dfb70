#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace zentaris {

// A value or the failure text that explains why there is none. The emulation library reports every failure
// as text; nothing is thrown across it.
template <typename T>
class Outcome {
public:
    static Outcome success(T value) { return Outcome(std::in_place_index<0>, std::move(value)); }
    static Outcome failure(std::string message) { return Outcome(std::in_place_index<1>, std::move(message)); }

    bool ok() const { return state_.index() == 0; }
    T& value() { return std::get<0>(state_); }
    const T& value() const { return std::get<0>(state_); }
    const std::string& error() const { return std::get<1>(state_); }

private:
    template <std::size_t Index, typename Arg>
    Outcome(std::in_place_index_t<Index> index, Arg&& arg) : state_(index, std::forward<Arg>(arg)) {}

    std::variant<T, std::string> state_;
};

// The result of an operation with nothing to return: no value on success, else the failure text.
using FailureText = std::optional<std::string>;

}  // namespace zentaris
