// The reply status Tunnix answers: 0 or one of the codes of VOK_Errors.h.
#pragma once

#include "VOK_Errors.h"
#include "VOK_Types.h"

namespace tunnix {

using Status = VOK_Status;

} // namespace tunnix
