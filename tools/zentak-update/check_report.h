#pragma once
// What `zentak-update check` prints: the newest installer with its note, and each firmware file
// of the folder with the device class that claims it and its version.
#include <ostream>
#include <vector>

#include "device/class_device.h"
#include "update/online_update.h"

namespace updatetool {

void PrintCheck(const update::OnlineUpdate& update,
                const std::vector<device::TClassDevice*>& classes, std::ostream& out);

}  // namespace updatetool
