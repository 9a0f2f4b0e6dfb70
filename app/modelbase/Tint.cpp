/*
 * Gives each tint the fixed name the views look it up by, first as a view of a string literal,
 * then as a QString.
 */
#include "app/modelbase/Tint.h"

namespace tolvane::app {

std::string_view tintName(Tint tint) {
    // Without a default label the compiler can warn when a new tint has no name here.
    switch (tint) {
    case Tint::primary: return "primary";
    case Tint::secondary: return "secondary";
    case Tint::accent: return "accent";
    case Tint::green: return "green";
    case Tint::teal: return "teal";
    case Tint::mint: return "mint";
    case Tint::blue: return "blue";
    case Tint::indigo: return "indigo";
    case Tint::purple: return "purple";
    case Tint::orange: return "orange";
    case Tint::red: return "red";
    }
    // Reached only by a value that is none of the enumerators, such as one cast from an integer.
    return "primary";
}

QString tintText(Tint tint) {
    const std::string_view name = tintName(tint);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace tolvane::app
