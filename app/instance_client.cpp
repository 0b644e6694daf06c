#include "app/instance_client.h"

#include "platform/local_socket.h"

namespace app {
namespace {

// Connects and sends; the stream stays open for whoever wants to see the instance take it.
std::unique_ptr<platform::LocalStream> Send(const std::filesystem::path& socketPath,
                                            InstanceRequest request,
                                            std::unique_ptr<RunningProcess>* receiver) {
  // Only a listener of this user is connected to.
  std::unique_ptr<platform::LocalStream> stream = platform::LocalStream::Connect(socketPath);
  if (!stream) return nullptr;
  if (receiver) {
    *receiver = RunningProcess::Open(stream->Peer().pid);
    if (!*receiver) return nullptr;
  }
  const InstanceMessage message = EncodeInstanceRequest(request);
  if (!stream->Send(message)) return nullptr;
  return stream;
}

}  // namespace

bool SendInstanceRequest(const std::filesystem::path& socketPath, InstanceRequest request,
                         std::unique_ptr<RunningProcess>* receiver) {
  std::unique_ptr<platform::LocalStream> stream = Send(socketPath, request, receiver);
  if (!stream) return false;
  stream->Close();  // the end of the stream marks the end of the message
  return true;
}

bool DeliverInstanceRequest(platform::Pump& pump, const std::filesystem::path& socketPath,
                            InstanceRequest request, std::unique_ptr<RunningProcess>* receiver,
                            platform::Tick takenWithinMs) {
  std::unique_ptr<platform::LocalStream> stream = Send(socketPath, request, receiver);
  if (!stream) return false;
  bool taken = false;
  stream->SetHandlers([](std::span<const std::uint8_t>) {}, [&taken] { taken = true; });
  stream->FinishSending();  // the end of the stream marks the end of the message
  pump.WaitFor([&taken] { return taken; }, takenWithinMs);
  return true;
}

}  // namespace app
