/*
 * Registers the components here, since several sources include the header.
 */
#include "NavFixture.h"

namespace navtest {
HOP_REGISTER(RecDisplay)
HOP_REGISTER(OtherDisplay)
HOP_REGISTER(RecSwitchAnim)
} // namespace navtest
