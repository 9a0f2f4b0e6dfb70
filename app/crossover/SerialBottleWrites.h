#pragma once

#include <QObject>

#include <functional>

#include "app/crossover/BottleGraphicsWrite.h"

namespace tolvane::app {

class SerialWriter;

// Runs a bottle switch's `write` on `writer`'s thread, after the writes submitted before it, and hands what the
// bottle then holds to `publish` on the GUI thread through `owner`'s events. The owner drains the writer before it
// goes; a result still queued then finds no owner and is dropped.
void submitBottleWrite(SerialWriter& writer, QObject& owner, std::function<BottleStates()> write,
                       std::function<void(BottleStates)> publish);

}  // namespace tolvane::app
