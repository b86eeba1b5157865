// Error codes to user-visible texts and alerts, shared by the exported message functions and
// the printer-information functions.
#pragma once

#include <cstdint>

namespace brivo::services {

// The code shown for an error code (the display mapping); 0 stays 0.
int32_t displayCodeFor(int32_t errorCode);

// Shows the alert for a code of full width (nothing when its texts cannot be found).
void showAlertForCode(int32_t errorCode);

} // namespace brivo::services
