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
  };

  virtual ~HttpTransfer() = default;
  // Starts a GET of `url` ("http://host[:port]/path", percent-encoded). A running transfer is
  // stopped first.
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
