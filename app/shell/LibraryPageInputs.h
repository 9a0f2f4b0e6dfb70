#pragma once

#include "app/librarypage/LibraryInputs.h"

namespace tolvane::app {

class TolvaneStore;

// The library page's inputs from the store: its sub-models, its answers, its state and its operations.
LibraryInputs libraryInputs(TolvaneStore& store);

}  // namespace tolvane::app
