#pragma once
// What the program and the audio driver process say to each other. The Windows link used a
// registered window message, WM_COPYDATA and a launcher pipe; here the same codes, request codes
// and records travel as frames over Unix sockets in the per-user runtime folder.
//
// A frame is a 20-byte little-endian header (kind, sequence, a, b, payload size) and its payload:
//   Link      a = link code (the old wParam), b = the sender's window token (the old lParam)
//   CopyData  a = the sender's window token (the old wParam), b = data code, payload = data
//   Result    seq = the sequence of the answered frame, a = the status (32-bit signed)
//   Quit      the driver's own "Destroy" word, from a second driver instance
// Link and CopyData frames from the program are answered with one Result once the driver has
// sent every reply; the driver's own notifications and replies are not answered.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace driver_link {

// Link codes.
inline constexpr std::uint32_t kConnectRequest = 10585;  // program -> driver
inline constexpr std::uint32_t kDisconnect = 37248;      // program -> driver
inline constexpr std::uint32_t kConnected = 37249;       // driver -> program
inline constexpr std::uint32_t kRefused = 37250;         // driver -> program (or disconnected)

// Reply data codes.
inline constexpr std::uint32_t kReadReplyCode = 4;
inline constexpr std::uint32_t kValueReplyCode = 33;

// Request codes carrying a light command record.
inline constexpr std::uint32_t kWriteRequest = 3;
inline constexpr std::uint32_t kReadRequest = 4;
inline constexpr std::uint32_t kKnowsDeviceRequest = 1;

// Socket names in the runtime folder: the driver's endpoint (its window, found by class and
// caption on Windows), the program's endpoint (where a driver announces itself) and the launcher.
inline constexpr char kDriverSocketName[] = "Zentak Game device integration Audio Driver Semaphore";
inline constexpr char kProgramSocketName[] = "Zentak Game device integration Semaphore";
inline constexpr char kLauncherSocketName[] = "Zentak Game device integration Data Pipe";
inline constexpr char kDriverProgramName[] = "ProjectAudioDriver";
// The driver's settings file in the data folder; the program deletes it with its own data.
inline constexpr char kDriverConfigFile[] = "audio_driver.ini";
inline constexpr char kDestroyWord[] = "Destroy";

inline constexpr std::size_t kLightDataMax = 256;

// Requests 3 and 4 and reply 4: device address, sub-command, data, size and two parameters.
#pragma pack(push, 1)
struct LightCommandRecord {
  std::uint8_t address;
  std::uint8_t subCommand;
  std::uint8_t data[kLightDataMax];
  std::uint8_t reserved[2];
  std::uint32_t size;
  std::uint32_t param1;
  std::uint32_t param2;
};
#pragma pack(pop)
static_assert(sizeof(LightCommandRecord) == 272);
static_assert(offsetof(LightCommandRecord, data) == 2);
static_assert(offsetof(LightCommandRecord, size) == 260);
static_assert(offsetof(LightCommandRecord, param1) == 264);
static_assert(offsetof(LightCommandRecord, param2) == 268);

// The launcher record: three zero-filled fields of 260 bytes, each holding at most 259.
inline constexpr std::size_t kLauncherFieldSize = 260;
#pragma pack(push, 1)
struct LauncherRecord {
  char fileName[kLauncherFieldSize];
  char folder[kLauncherFieldSize];
  char parameters[kLauncherFieldSize];
};
#pragma pack(pop)
static_assert(sizeof(LauncherRecord) == 780);
static_assert(offsetof(LauncherRecord, folder) == 260);
static_assert(offsetof(LauncherRecord, parameters) == 520);

enum class FrameKind : std::uint32_t { Link = 1, CopyData = 2, Result = 3, Quit = 4 };

struct Frame {
  FrameKind kind = FrameKind::Link;
  std::uint32_t seq = 0;
  std::uint32_t a = 0;
  std::uint32_t b = 0;
  std::vector<std::uint8_t> payload;
};

inline constexpr std::size_t kFrameHeaderSize = 20;
// Larger payloads are a broken or hostile peer: its connection is dropped.
inline constexpr std::size_t kMaxFramePayload = 4096;

std::vector<std::uint8_t> EncodeFrame(const Frame& frame);

// Cuts a byte stream into frames.
class FrameReader {
 public:
  // Appends every complete frame to `frames`. False once the stream is malformed (unknown kind
  // or oversized payload); the connection must then be closed.
  bool Feed(std::span<const std::uint8_t> bytes, std::vector<Frame>& frames);

 private:
  std::vector<std::uint8_t> buffer_;
  bool broken_ = false;
};

// A fresh random window token, never 0: what identifies one end of the link in its messages.
std::uint32_t NewWindowToken();

}  // namespace driver_link
