#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace tolvane::telemetry {

// Reads one piece of a log, handing each value it finds to `onValue`; `index` numbers the pieces from 0.
using LogPieceReader =
    std::function<void(std::string_view piece, std::size_t index, const std::function<void(double)>& onValue)>;

// Cuts `log` into `pieces` pieces, each starting just after a line feed (which ends a line under every line-break
// rule the readers use: a CR LF pair ends at its LF), so every line lies whole inside one piece. Pieces after the
// first are read on worker threads into lists; `onValue` runs only on the calling thread, in log order: the first
// piece directly, then each list once its worker is done. 1 piece reads the whole log on the calling thread.
void forEachValueInPieces(std::string_view log, const LogPieceReader& readPiece,
                          const std::function<void(double)>& onValue, std::size_t pieces);

// How many pieces a log of this size is read in: one per processor, each at least 16 MB, since shorter logs are
// read faster than threads start.
std::size_t piecesForLog(std::string_view log);

}  // namespace tolvane::telemetry
