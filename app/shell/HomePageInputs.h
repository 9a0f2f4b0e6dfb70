#pragma once

#include "app/home/HomeInputs.h"

namespace tolvane::app {

class TolvaneStore;

namespace home {

// The home page's inputs from the store: its sub-models, its answers and its operations.
HomeInputs homeInputs(TolvaneStore& store);

}  // namespace home

}  // namespace tolvane::app
