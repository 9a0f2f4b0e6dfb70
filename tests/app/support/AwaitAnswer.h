#pragma once

#include <QTest>

#include <memory>
#include <optional>

namespace tolvane::testing {

// Calls `call` with a callback, then runs the event loop until the callback has had its answer, ten seconds at
// most; none when the answer never came.
template <typename Answer, typename Call>
std::optional<Answer> awaitAnswer(Call call) {
    const auto answer = std::make_shared<std::optional<Answer>>();
    call([answer](const Answer& value) { *answer = value; });
    if (!QTest::qWaitFor([&answer] { return answer->has_value(); }, 10000)) return std::nullopt;
    return *answer;
}

}  // namespace tolvane::testing
