#pragma once
// GET transfers of the HTTP client. Every event of a transfer (headers, data, progress, the end)
// arrives on the UI thread; the owner decides where the bytes go and may stop the transfer from
// any of its handlers. After Stop no handler of that transfer is called any more.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

struct HttpOutcome {
  bool ok = false;             // the whole body arrived with a success status
  std::string finalUrl;        // the address after redirects, percent-encoded
  std::int64_t announced = -1; // Content-Length, -1 when the server announced none
  std::uint64_t received = 0;  // body bytes delivered to onData
  std::string error;           // why it failed, for diagnostics
};

class HttpTransfer {
 public:
  struct Handlers {
    // The announced size is known (-1: none); false stops the transfer as failed.
    std::function<bool(std::int64_t announced)> onHeaders;
    // The next piece of the body; false stops the transfer as failed.
    std::function<bool(std::string_view data)> onData;
    std::function<void(std::uint64_t received, std::int64_t total)> onProgress;
    // The transfer is over and its connection closed.
    std::function<void(const HttpOutcome& outcome)> onFinished;
    // The whole transfer must end within this many milliseconds (0: no limit besides the
    // client's inactivity limit); a server that trickles its bytes cannot hold it forever.
    std::int64_t deadlineMs = 0;
  };

  virtual ~HttpTransfer() = default;
  // Starts a GET of `url` ("http://host[:port]/path" or "https://...", percent-encoded). A
  // running transfer is stopped first. Redirects are followed only within the same origin
  // (scheme, host, port); the body comes without content encoding, so its size is the file's.
  virtual void Start(const std::string& url, Handlers handlers) = 0;
  // Ends a running transfer without calling its handlers.
  virtual void Stop() = 0;
  virtual bool Running() const = 0;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual std::unique_ptr<HttpTransfer> NewTransfer() = 0;
};

}  // namespace platform
