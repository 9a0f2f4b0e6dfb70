#pragma once

#include <string>
#include <variant>

namespace tolvane::app::optimize {

// What the optimizer is doing, or how its last step ended.
struct OptimizerState {
    struct Idle {
        friend bool operator==(const Idle&, const Idle&) = default;
    };
    // The benchmark runs; the value is published as 0 and not raised during the run.
    struct Measuring {
        double progress = 0;
        friend bool operator==(const Measuring&, const Measuring&) = default;  // NaN equals nothing
    };
    // A benchmark finished (or was seeded for screenshots), or a settings step succeeded.
    struct Ready {
        friend bool operator==(const Ready&, const Ready&) = default;
    };
    // An optimised launch failed before the game was started; the text is the error's description.
    struct Failed {
        std::string text;
        friend bool operator==(const Failed&, const Failed&) = default;
    };

    std::variant<Idle, Measuring, Ready, Failed> value;

    bool isMeasuring() const { return std::holds_alternative<Measuring>(value); }
    // "idle", "measuring", "ready" or "failed", for the views.
    const char* name() const;

    friend bool operator==(const OptimizerState&, const OptimizerState&) = default;
};

}  // namespace tolvane::app::optimize
