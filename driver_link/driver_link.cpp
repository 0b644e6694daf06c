/*
 * Links the program to the audio driver process over local sockets in a private runtime folder.
 * LaunchDriver opens the program's endpoint, where peers wait in visitors_ until they announce
 * themselves, and starts the driver through the launcher or directly. StartDriverLink then
 * alternates between waiting for that announcement and connecting to the driver's own socket.
 * Every request goes through SendAndWait, which stamps a sequence number and pumps events until
 * OnFrame stores a matching Result frame. driverGeneration_ changes with every swap of driver_, so
 * a wait ends when its connection goes. CopyData frames from the linked driver fill readReply_ and
 * valueReply_.
 */
#include "driver_link/driver_link.h"

#include <unistd.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/bytes.h"
#include "common/paths.h"
#include "platform/hid/hid_controller.h"
#include "platform/local_socket.h"
#include "platform/pump.h"
#include "platform/runtime_dir.h"

namespace driver_link {

namespace {

// StartDriverLink makes at most 30 tries, each waiting up to 100 ms for an announcement, so it
// gives up after about 3 s.
constexpr int kConnectAttempts = 30;
constexpr platform::Tick kConnectPauseMs = 100;
// WaitDriverKnowsIds sends at most 500 requests 10 ms apart, and knowsDeviceLimitMs bounds the
// whole wait as well.
constexpr int kKnowsDeviceAttempts = 500;
constexpr platform::Tick kKnowsDevicePauseMs = 10;
// ConnectLauncher retries a busy (EAGAIN) launcher socket every 10 ms for no more than 1 s in all.
constexpr platform::Tick kLauncherBusyWaitMs = 1000;
constexpr platform::Tick kLauncherBusyPauseMs = 10;
// A peer that connects while eight are still unannounced is dropped on accept, so visitors_ holds
// at most eight connections.
constexpr std::size_t kMaxVisitors = 8;

// Returns false without starting anything when the path is not a regular file or this process
// cannot execute it; otherwise the result is whether QProcess started it detached, in its own
// folder.
bool StartDetached(const std::filesystem::path& program, const QStringList& arguments) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(program, ec) || ::access(program.c_str(), X_OK) != 0)
    return false;
  // The driver outlives us: it must not hold our terminal or our output pipes open.
  QProcess process;
  process.setProgram(QString::fromStdString(program.string()));
  process.setArguments(arguments);
  process.setWorkingDirectory(QString::fromStdString(program.parent_path().string()));
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  return process.startDetached();
}

// The field is zeroed first, so a short text ends with a NUL and zero padding. With an N-byte
// field, a text of N-1 bytes fits, while one of N bytes fails and leaves the field all zero.
bool FillField(char (&field)[kLauncherFieldSize], const std::string& text) {
  std::memset(field, 0, sizeof field);
  if (text.size() >= sizeof field) return false;
  std::memcpy(field, text.data(), text.size());
  return true;
}

}  // namespace

// ownWindow_ is a random nonzero token that names this program in every Link and CopyData frame it
// sends.
DriverLink::DriverLink(platform::Pump& pump, DriverLinkOptions options)
    : pump_(pump), options_(std::move(options)), ownWindow_(NewWindowToken()) {
  if (options_.driverProgram.empty()) {
    // Installed beside the program in bin/; else in the resource folder.
    std::error_code ec;
    options_.driverProgram = paths::ExecutableDir() / kDriverProgramName;
    if (!std::filesystem::exists(options_.driverProgram, ec))
      options_.driverProgram = paths::ResourceFile(kDriverProgramName);
  }
}

// Expires the flag that a SendAndWait still running further down the stack watches, so that wait
// returns -1 without touching members.
DriverLink::~DriverLink() { *alive_ = false; }

std::filesystem::path DriverLink::SocketPath(const char* name) const {
  return options_.runtimeDir / name;
}

// This is the pid of the socket peer, as the kernel reports it. It is 0 while only unannounced
// visitors are connected.
int DriverLink::DriverPid() const { return driver_ ? int(driver_->Peer().pid) : 0; }

// A false result leaves registered_ unset, so a later LaunchDriver tries again.
bool DriverLink::EnsureRuntimeDir() {
  if (options_.runtimeDir.empty()) {
    auto dir = platform::PrivateRuntimeDir();
    if (!dir) return false;
    // An empty runtimeDir is filled once; after that, calls go through EnsurePrivateDir.
    options_.runtimeDir = *dir;
    return true;
  }
  return platform::EnsurePrivateDir(options_.runtimeDir);
}

bool DriverLink::OpenProgramEndpoint() {
  endpoint_ = std::make_unique<platform::LocalServer>();
  // Each accepted stream becomes a visitor that shares OnFrame and OnClosed with the driver
  // connection; OnFrame tells the two apart by comparing with driver_.
  return endpoint_->Listen(SocketPath(kProgramSocketName),
                           [this](std::unique_ptr<platform::LocalStream> stream) {
                             if (visitors_.size() >= kMaxVisitors) return;  // dropped
                             auto conn = std::make_unique<FrameConnection>(std::move(stream));
                             conn->SetHandlers(
                                 [this](FrameConnection& c, Frame&& f) { OnFrame(c, std::move(f)); },
                                 [this](FrameConnection& c) { OnClosed(c); });
                             visitors_.push_back(std::move(conn));
                           });
}

void DriverLink::LaunchDriver() {
  // registered_ makes the launch happen once per link, and only once the runtime folder exists.
  if (!registered_ && EnsureRuntimeDir()) {
    registered_ = true;
    // Without our endpoint a driver cannot announce itself later; connecting still works.
    OpenProgramEndpoint();
    if (LauncherPresent()) {
      LaunchThroughService(options_.driverProgram, "");
      // A driver started by the launcher is never ended by StopDriverLink.
      startedHere_ = false;
    } else {
      // Start the driver ourselves unless one already runs (it would not be ours to end).
      int err = 0;
      // The probe stream is discarded at once. A refused or missing socket means no driver, while
      // EAGAIN (a busy listener) counts as a driver running.
      bool running = platform::LocalStream::Connect(SocketPath(kDriverSocketName), &err) != nullptr ||
                     err == EAGAIN;
      if (!running && StartDetached(options_.driverProgram, {})) startedHere_ = true;
    }
  }
}

bool DriverLink::StartDriverLink() {
  LaunchDriver();
  // The loop is skipped when the launch never registered, or when a driver has already announced,
  // connected or refused.
  if (registered_ && !connected_ && driverWindow_ == 0) {
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
      if (pump_.Terminating() || driverWindow_ != 0) break;
      // A driver that starts announces itself on our endpoint, which ends the pause at once.
      pump_.WaitFor([this] { return driverWindow_ != 0; }, kConnectPauseMs);
      // A refusal also sets driverWindow_, so the loop stops and StartDriverLink returns false.
      if (driverWindow_ == 0) TryConnect();
    }
  }
  return connected_;
}

void DriverLink::TryConnect() {
  auto stream = platform::LocalStream::Connect(SocketPath(kDriverSocketName));
  if (!stream) return;
  driver_ = std::make_unique<FrameConnection>(std::move(stream));
  driver_->SetHandlers([this](FrameConnection& c, Frame&& f) { OnFrame(c, std::move(f)); },
                       [this](FrameConnection& c) { OnClosed(c); });
  // The bump ends any wait still tied to the connection being replaced.
  ++driverGeneration_;
  Frame connect;
  connect.kind = FrameKind::Link;
  connect.a = kConnectRequest;
  connect.b = ownWindow_;
  // The handshake's status is ignored; what counts is only whether OnFrame saw a connected or
  // refused notification during the wait.
  SendAndWait(std::move(connect));
  // A driver that did not answer with a notification is not ours to keep.
  if (driverWindow_ == 0) {
    driver_.reset();
    ++driverGeneration_;
  }
}

void DriverLink::StopDriverLink() {
  // The goodbye goes only to a driver that announced itself.
  if (driverWindow_ != 0 && driver_) {
    Frame bye;
    bye.kind = FrameKind::Link;
    bye.a = kDisconnect;
    bye.b = ownWindow_;
    SendAndWait(std::move(bye));
  }
  driverWindow_ = 0;
  connected_ = false;
  driver_.reset();
  ++driverGeneration_;
  // Unannounced visitors are destroyed together with the driver connection.
  visitors_.clear();
  if (startedHere_) {
    startedHere_ = false;
    // A driver started by this program is ended by running its executable again with the destroy
    // word as its only argument.
    StartDetached(options_.driverProgram, {QString(kDestroyWord)});
  }
}

int DriverLink::SendAndWait(Frame frame) {
  if (!driver_ || !driver_->IsOpen()) return -1;
  const std::uint32_t seq = nextSeq_++;
  // Sequence 0 is never used: after 0xFFFFFFFF the counter wraps to 0 and is set to 1.
  if (nextSeq_ == 0) nextSeq_ = 1;
  frame.seq = seq;
  const std::uint64_t generation = driverGeneration_;
  if (!driver_->Send(frame)) {
    // A failed send drops the connection, which clears driverWindow_ and connected_ as well.
    DropConnection(*driver_);
    return -1;
  }
  // Result frames are accepted only for sequences in outstanding_, so the late result of a request
  // that timed out is dropped.
  outstanding_.insert(seq);
  std::weak_ptr<bool> alive = alive_;
  auto answered = [&] {
    // The alive check comes first, so the other checks read members only while the link still
    // exists.
    return alive.expired() || results_.count(seq) != 0 || driverGeneration_ != generation ||
           !driver_ || !driver_->IsOpen();
  };
  pump_.WaitFor(answered, options_.requestTimeoutMs);
  // The link was destroyed while events ran, so none of its members may be touched.
  if (alive.expired()) return -1;
  // Erasing before the lookup means a result arriving later finds no outstanding sequence and is
  // not stored.
  outstanding_.erase(seq);
  auto it = results_.find(seq);
  // A wait that ended without a result, by timeout or by losing the connection, gives -1.
  if (it == results_.end()) return -1;
  int status = it->second;
  results_.erase(it);
  return status;
}

int DriverLink::DriverRequest(std::uint32_t code, std::span<const std::uint8_t> payload) {
  if (driverWindow_ == 0 || !connected_ || !driver_) return -1;
  // A payload too large for one frame is refused before anything is sent.
  if (payload.size() > kMaxFramePayload) return -1;
  Frame request;
  request.kind = FrameKind::CopyData;
  request.a = ownWindow_;
  request.b = code;
  request.payload.assign(payload.begin(), payload.end());
  return SendAndWait(std::move(request));
}

int DriverLink::DriverWrite(std::uint8_t address, std::uint8_t subCommand,
                            std::span<const std::uint8_t> data, std::uint32_t param1,
                            std::uint32_t param2) {
  if (data.size() > kLightDataMax) return -1;
  // The record is zero-initialised, so data bytes beyond size are zero.
  LightCommandRecord record{};
  record.address = address;
  record.subCommand = subCommand;
  std::copy(data.begin(), data.end(), record.data);
  record.size = std::uint32_t(data.size());
  record.param1 = param1;
  record.param2 = param2;
  // The whole record is sent whatever the data length; size tells the driver how many data bytes
  // count.
  return DriverRequest(kWriteRequest, bytes::Of(record));
}

int DriverLink::DriverRead(std::uint8_t address, std::uint8_t subCommand,
                           std::span<std::uint8_t> buffer, std::uint32_t param1,
                           std::uint32_t param2) {
  if (buffer.size() > kLightDataMax) return -1;
  LightCommandRecord record{};
  record.address = address;
  record.subCommand = subCommand;
  // Only size asks for buffer.size() bytes; the record's data field stays zero in the request.
  record.size = std::uint32_t(buffer.size());
  record.param1 = param1;
  record.param2 = param2;
  // A reply left from an earlier read must never pass for this one's.
  readReply_.fill(0);
  int status = DriverRequest(kReadRequest, bytes::Of(record));
  if (status == 0)
    std::copy_n(readReply_.begin() + offsetof(LightCommandRecord, data), buffer.size(),
                buffer.begin());
  return status;
}

bool DriverLink::WaitDriverKnowsDevice(platform::HidDevice& device) {
  platform::HidAttributes ids = device.Attributes();
  // The IDs are read once; only the plugged-in state is checked again on each try.
  return WaitDriverKnowsIds(ids.vendorId, ids.productId, [&device] { return device.IsPluggedIn(); });
}

bool DriverLink::WaitDriverKnowsIds(std::uint16_t vendorId, std::uint16_t productId,
                                    const std::function<bool()>& stillPlugged) {
  if (!connected_) return false;
  std::uint8_t payload[4];
  // The payload is the vendor ID, then the product ID, each two bytes in bytes::PutU16's order.
  bytes::PutU16(payload, vendorId);
  bytes::PutU16(payload + 2, productId);
  const platform::Tick start = pump_.Now();
  for (int attempt = 0; attempt < kKnowsDeviceAttempts; ++attempt) {
    if (pump_.Terminating() || (stillPlugged && !stillPlugged())) return false;
    const platform::Tick passed = platform::Elapsed(start, pump_.Now());
    if (passed >= options_.knowsDeviceLimitMs) return false;
    // No single request may outlast the whole wait.
    const platform::Tick own = SetRequestTimeout(
        std::min(options_.requestTimeoutMs, options_.knowsDeviceLimitMs - passed));
    const int status = DriverRequest(kKnowsDeviceRequest, payload);
    // Restoring the previous limit keeps later requests unaffected.
    SetRequestTimeout(own);
    if (status == 0) return true;
    if (!connected_) return false;  // the driver went away: no point asking on
    pump_.Sleep(kKnowsDevicePauseMs);
  }
  return false;
}

bool DriverLink::ConnectLauncher(std::unique_ptr<platform::LocalStream>& stream) {
  // The socket path needs the runtime folder, which is ensured only while it is unset.
  if (options_.runtimeDir.empty() && !EnsureRuntimeDir()) return false;
  const platform::Tick start = pump_.Now();
  for (;;) {
    int err = 0;
    stream = platform::LocalStream::Connect(SocketPath(kLauncherSocketName), &err);
    if (stream) return true;
    // Any error other than EAGAIN means no launcher listens.
    if (err != EAGAIN) return false;
    // Busy: wait for it, as long as the program runs.
    if (pump_.Terminating() || platform::Elapsed(start, pump_.Now()) >= kLauncherBusyWaitMs)
      return false;
    pump_.Sleep(kLauncherBusyPauseMs);
  }
}

bool DriverLink::LauncherPresent() {
  std::unique_ptr<platform::LocalStream> stream;
  // The probe stream closes on return. A launcher that was only busy for less than the busy wait
  // still counts as present.
  return ConnectLauncher(stream);
}

bool DriverLink::LaunchThroughService(const std::filesystem::path& program,
                                      const std::string& parameters) {
  // The record is zeroed, so a field left unfilled stays zero.
  LauncherRecord record{};
  // A field that does not fit would name another program: nothing is sent then.
  if (!FillField(record.fileName, program.filename().string()) ||
      !FillField(record.folder, program.parent_path().string()) ||
      !FillField(record.parameters, parameters))
    return false;
  std::unique_ptr<platform::LocalStream> stream;
  if (!ConnectLauncher(stream)) return false;
  // The record goes out in one write and no reply is read: true means written, not that the
  // program launched.
  return stream->Send(bytes::Of(record));
}

void DriverLink::OnFrame(FrameConnection& from, Frame&& frame) {
  // Frames from visitors arrive here too, but only their Link notifications are heard.
  const bool fromDriver = driver_ && &from == driver_.get();
  switch (frame.kind) {
    case FrameKind::Link: {
      if (frame.a != kConnected && frame.a != kRefused) return;
      // A notification naming our own window is no driver's.
      if (frame.b == 0 || frame.b == ownWindow_) return;
      if (!fromDriver) {
        // Another peer is heard only while no driver is linked.
        if (connected_) return;
        // The visitor becomes driver_, and any earlier driver connection, such as one that
        // refused, is destroyed.
        AdoptDriverConnection(from);
      }
      driverWindow_ = frame.b;
      // A refusal still records driverWindow_, so DriverKnown is true while Connected is false.
      connected_ = frame.a == kConnected;
      return;
    }
    case FrameKind::CopyData:
      // Data is taken only from the linked driver, and only when frame.a names the driver's
      // window.
      if (!fromDriver || frame.a != driverWindow_) return;
      // A reply of the wrong length is ignored and leaves the previous reply in place.
      if (frame.b == kReadReplyCode && frame.payload.size() == readReply_.size()) {
        std::copy(frame.payload.begin(), frame.payload.end(), readReply_.begin());
      } else if (frame.b == kValueReplyCode && frame.payload.size() == 8) {
        valueReply_[0] = bytes::GetI32(&frame.payload[0]);
        valueReply_[1] = bytes::GetI32(&frame.payload[4]);
      }
      return;
    case FrameKind::Result:
      // The status is a reinterpreted as signed, so a = 0xFFFFFFFF gives -1.
      if (fromDriver && outstanding_.count(frame.seq)) results_[frame.seq] = std::int32_t(frame.a);
      return;
    case FrameKind::Quit:
      return;
  }
}

void DriverLink::AdoptDriverConnection(FrameConnection& from) {
  auto it = std::find_if(visitors_.begin(), visitors_.end(),
                         [&](const auto& v) { return v.get() == &from; });
  // Only a connection still in visitors_ can be adopted.
  if (it == visitors_.end()) return;
  std::unique_ptr<FrameConnection> adopted = std::move(*it);
  visitors_.erase(it);
  driver_ = std::move(adopted);
  // The bump ends any wait that was tied to the earlier driver connection.
  ++driverGeneration_;
}

void DriverLink::DropConnection(FrameConnection& from) {
  if (driver_ && &from == driver_.get()) {
    driver_.reset();
    ++driverGeneration_;
    // Losing driver_ forgets the announcement too, so StartDriverLink runs its connect loop again.
    driverWindow_ = 0;
    connected_ = false;
    return;
  }
  // A visitor is removed and destroyed; a connection that is not known is ignored.
  std::erase_if(visitors_, [&](const auto& v) { return v.get() == &from; });
}

void DriverLink::OnClosed(FrameConnection& from) { DropConnection(from); }

}  // namespace driver_link
