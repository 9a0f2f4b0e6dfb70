// The object the studio programs' precompiled headers are made with; the programs reuse them.
#include "bench/CommonBenchHeaders.h"
