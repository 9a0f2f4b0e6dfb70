#pragma once

namespace tolvane::testing {}

// The application's test helpers live in tolvane::app::testing, the shared ones in tolvane::testing. A test inside
// tolvane::app that writes `testing::X` looks in the nearer of the two that it sees declared, so the application's
// also looks into the shared one: the short name reaches both, whichever headers a file, or a batch of files
// compiled together, has read.
namespace tolvane::app::testing {
using namespace tolvane::testing;
}  // namespace tolvane::app::testing
