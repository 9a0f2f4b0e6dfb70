/*
 * Holds the single explicit instantiation of the processor over the virtual bus.
 */
#include "emu/cpu/sm83/Sm83.h"

namespace zentaris::sm83 {

template class BasicSm83<Sm83Bus>;

}  // namespace zentaris::sm83
