/*
 * Lets a start that finds the lock held hand its words to the running instance: close with a
 * forced end as fallback, or show.
 */
#include "app/instance_handoff.h"

#include <memory>

#include "app/instance_client.h"
#include "app/instance_lock.h"
#include "app/running_process.h"
#include "platform/runtime_dir.h"

namespace app {

void HandToRunningInstance(platform::Pump& pump, const std::filesystem::path& runtimeDir,
                           const CommandLine& words) {
  const std::filesystem::path socket = runtimeDir / kInstanceSocketName;
  if (words.destroy) {
    std::unique_ptr<RunningProcess> running;
    const InstanceRequest request =
        words.destroyDelete ? InstanceRequest::CloseAndDelete : InstanceRequest::Close;
    // Termination follows only when the request was taken and KivWindow_IsProcessExist still finds
    // the process after kDestroyWaitMs; a failed delivery ends nothing.
    if (DeliverInstanceRequest(pump, socket, request, &running, kRequestTakenWaitMs) &&
        KivWindow_IsProcessExist(pump, running.get(), kDestroyWaitMs))
      running->Terminate();
    return;
  }
  if (SendInstanceRequest(socket, InstanceRequest::Show)) pump.Sleep(kShowRequestLingerMs);
}

std::optional<std::filesystem::path> RunningInstanceFolder() {
  std::optional<std::filesystem::path> folder = platform::PrivateRuntimeDir();
  if (!folder) return std::nullopt;
  // Taken only to look: a free lock goes back at once, for the start to take it for good.
  InstanceLock probe;
  // Acquired or Failed gives nothing; an acquired probe frees the lock when it leaves scope.
  if (probe.Acquire(*folder) != InstanceLock::Result::HeldElsewhere) return std::nullopt;
  return folder;
}

}  // namespace app
