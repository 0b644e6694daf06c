#pragma once
// A later start's end of the messages between starts.
#include <filesystem>
#include <memory>

#include "app/instance_message.h"
#include "app/running_process.h"

namespace app {

// Sends one request to the instance listening at `socketPath`. True when an instance of this
// user took the connection and the message went out; `receiver`, when given, then holds that
// instance's process (taken before the message is sent, while it surely runs).
bool SendInstanceRequest(const std::filesystem::path& socketPath, InstanceRequest request,
                         std::unique_ptr<RunningProcess>* receiver = nullptr);

}  // namespace app
