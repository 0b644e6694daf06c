#pragma once
// An HTTP client that reaches an emulated update site in-process, on the pump's clock: headers
// after a short latency, the body in pieces each millisecond (slow bodies far apart), redirects
// followed, faults as the site decides them. Tests of retries and time-outs then run on the
// virtual clock in microseconds and give the same result every time.
#include <memory>

#include "platform/http/http_client.h"
#include "platform/pump.h"
#include "sim/update_server/update_site.h"

namespace sim {

class SiteHttpClient : public platform::HttpClient {
 public:
  static constexpr platform::Tick kLatencyMs = 2;
  static constexpr std::size_t kPieceBytes = 16 * 1024;
  static constexpr std::size_t kSlowPieceBytes = 512;
  static constexpr platform::Tick kSlowGapMs = 100;

  SiteHttpClient(platform::Pump& pump, const UpdateSite& site) : pump_(pump), site_(site) {}
  std::unique_ptr<platform::HttpTransfer> NewTransfer() override;

  // An unreachable server: every transfer fails after the latency.
  void SetReachable(bool reachable) { reachable_ = reachable; }
  bool Reachable() const { return reachable_; }

 private:
  platform::Pump& pump_;
  const UpdateSite& site_;
  bool reachable_ = true;
};

}  // namespace sim
