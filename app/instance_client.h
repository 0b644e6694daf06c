#pragma once
// A later start's end of the messages between starts.
#include <filesystem>
#include <memory>

#include "app/instance_message.h"
#include "app/running_process.h"
#include "platform/pump.h"

namespace app {

// Sends one request to the instance listening at `socketPath`. True when an instance of this
// user took the connection and the message went out; `receiver`, when given, then holds that
// instance's process (taken before the message is sent, while it surely runs).
bool SendInstanceRequest(const std::filesystem::path& socketPath, InstanceRequest request,
                         std::unique_ptr<RunningProcess>* receiver = nullptr);

// As SendInstanceRequest, then waits in the event loop until the instance has read the request
// (it closes the connection once the whole message is in), at most `takenWithinMs`. An instance
// still busy starting up reads its socket late; what the caller waits for next (the instance's
// end) then counts from the moment the request was taken, not from when it was queued.
bool DeliverInstanceRequest(platform::Pump& pump, const std::filesystem::path& socketPath,
                            InstanceRequest request, std::unique_ptr<RunningProcess>* receiver,
                            platform::Tick takenWithinMs);

}  // namespace app
