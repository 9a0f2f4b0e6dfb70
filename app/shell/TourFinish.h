#pragma once

#include <memory>

#include "app/tutorial/TourFactory.h"

namespace tolvane::app {

class TolvaneStore;

// What the shell does when the user leaves the tour, in this order: the tour counts as completed, the sheet
// closes, the sharing choice the tour recorded becomes the application's and the companion bridge follows it,
// then a full rescan starts (not user-initiated) without anyone waiting for it.
void finishTour(TolvaneStore& store);

// The tour's builder over the store's optimizer, library and HUD switch, finishing as above.
std::unique_ptr<tutorial::TourFactory> makeTourFactory(TolvaneStore& store);

}  // namespace tolvane::app
