#include "app/instance_client.h"

#include "platform/local_socket.h"

namespace app {

bool SendInstanceRequest(const std::filesystem::path& socketPath, InstanceRequest request,
                         std::unique_ptr<RunningProcess>* receiver) {
  // Only a listener of this user is connected to.
  std::unique_ptr<platform::LocalStream> stream = platform::LocalStream::Connect(socketPath);
  if (!stream) return false;
  if (receiver) {
    *receiver = RunningProcess::Open(stream->Peer().pid);
    if (!*receiver) return false;
  }
  const InstanceMessage message = EncodeInstanceRequest(request);
  if (!stream->Send(message)) return false;
  stream->Close();  // the end of the stream marks the end of the message
  return true;
}

}  // namespace app
