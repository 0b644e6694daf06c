/*
 * Serves HTTP transfers from an UpdateSite through pump timers instead of a network. Start parses
 * the URL and schedules Answer after the latency. Answer asks the site, follows relative redirects
 * and checks the status, then SendPiece hands the body out piece by piece until Finish reports the
 * outcome. Each step runs as a timer callback, so a handler that calls Stop ends the transfer
 * before the next step.
 */
#include "sim/update_server/site_http_client.h"

#include <algorithm>

namespace sim {
namespace {

class SiteTransfer : public platform::HttpTransfer {
 public:
  SiteTransfer(platform::Pump& pump, const UpdateSite& site, const SiteHttpClient& client)
      : pump_(pump), site_(site), client_(client) {}
  // Stopping the timers keeps them from calling into a destroyed transfer.
  ~SiteTransfer() override { Stop(); }

  void Start(const std::string& url, Handlers handlers) override {
    // A transfer object can be reused, so any earlier run is cancelled first.
    Stop();
    handlers_ = std::move(handlers);
    outcome_ = {};
    offset_ = 0;
    // "http://host[:port]/path" or "https://..."
    const std::size_t schemeEnd = url.find("://");
    // Without "://" the scheme is http and the host starts at the beginning; without a slash after
    // the host the path is "/".
    scheme_ = schemeEnd == std::string::npos ? "http" : url.substr(0, schemeEnd);
    const std::size_t hostStart = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
    const std::size_t slash = url.find('/', hostStart);
    host_ = url.substr(hostStart, slash == std::string::npos ? std::string::npos
                                                             : slash - hostStart);
    path_ = slash == std::string::npos ? "/" : url.substr(slash);
    running_ = true;
    Schedule(SiteHttpClient::kLatencyMs, [this] { Answer(0); });
    if (handlers_.deadlineMs > 0)
      deadline_ = pump_.StartTimer(platform::Tick(handlers_.deadlineMs), [this] {
        deadline_ = 0;
        pump_.StopTimer(timer_);
        Finish(false, "the transfer took longer than its time limit");
      }, false);
  }

  void Stop() override {
    pump_.StopTimer(timer_);
    pump_.StopTimer(deadline_);
    timer_ = deadline_ = 0;
    running_ = false;
  }

  bool Running() const override { return running_; }

 private:
  void Schedule(platform::Tick delay, std::function<void()> step) {
    timer_ = pump_.StartTimer(delay, std::move(step), false);
  }

  void Answer(int redirects) {
    outcome_.finalUrl = scheme_ + "://" + host_ + path_;
    // Reachability is checked when the answer is due, not at Start.
    if (!client_.Reachable()) return Finish(false, "connection refused");
    response_ = site_.Respond(path_, host_);
    if (response_.status >= 300 && response_.status < 400 && !response_.location.empty()) {
      // The count starts at 0, so five redirects are followed and a sixth fails.
      if (redirects >= 5) return Finish(false, "too many redirects");
      // As the real client: another origin is refused before it is asked anything.
      if (response_.location.front() != '/') return Finish(false, "redirect to another origin");
      path_ = response_.location;
      Schedule(SiteHttpClient::kLatencyMs, [this, redirects] { Answer(redirects + 1); });
      return;
    }
    if (response_.status < 200 || response_.status >= 300)
      return Finish(false, "HTTP status " + std::to_string(response_.status));
    outcome_.announced = response_.announced;
    if (handlers_.onHeaders && !handlers_.onHeaders(outcome_.announced))
      return Finish(false, "refused size");
    SendPiece();
  }

  void SendPiece() {
    const std::size_t pieceBytes =
        response_.slow ? SiteHttpClient::kSlowPieceBytes : SiteHttpClient::kPieceBytes;
    const std::size_t end = std::min(response_.sendBytes, offset_ + pieceBytes);
    if (end > offset_) {
      const std::string_view piece(response_.body.data() + offset_, end - offset_);
      offset_ = end;
      outcome_.received += piece.size();
      if (handlers_.onData && !handlers_.onData(piece)) return Finish(false, "refused data");
      // The handler may have stopped or finished the transfer, and nothing more is sent then.
      if (!running_) return;
      if (handlers_.onProgress) handlers_.onProgress(outcome_.received, outcome_.announced);
      if (!running_) return;
    }
    if (offset_ < response_.sendBytes) {
      // Normal bodies arrive one piece per millisecond: 40000 bytes come as 16384, 16384 and 7232
      // bytes at 2, 3 and 4 ms after Start.
      Schedule(response_.slow ? SiteHttpClient::kSlowGapMs : 1, [this] { SendPiece(); });
      return;
    }
    // The connection closes: early when fewer bytes came than were announced.
    const bool complete =
        offset_ == response_.body.size() &&
        (response_.announced < 0 || std::uint64_t(response_.announced) == offset_);
    Finish(complete, complete ? "" : "connection closed early");
  }

  void Finish(bool ok, const std::string& error) {
    running_ = false;
    timer_ = 0;
    pump_.StopTimer(deadline_);
    deadline_ = 0;
    outcome_.ok = ok;
    outcome_.error = error;
    // Handlers and outcome are moved and copied out first, so onFinished may start a new transfer
    // on this object without changing what it was handed.
    Handlers handlers = std::move(handlers_);
    const platform::HttpOutcome outcome = outcome_;
    if (handlers.onFinished) handlers.onFinished(outcome);
  }

  platform::Pump& pump_;
  const UpdateSite& site_;
  const SiteHttpClient& client_;
  Handlers handlers_;
  platform::HttpOutcome outcome_;
  SiteResponse response_;
  std::string scheme_;
  std::string host_;
  std::string path_;
  std::size_t offset_ = 0;
  platform::Pump::TimerId timer_ = 0;
  platform::Pump::TimerId deadline_ = 0;
  bool running_ = false;
};

}  // namespace

std::unique_ptr<platform::HttpTransfer> SiteHttpClient::NewTransfer() {
  return std::make_unique<SiteTransfer>(pump_, site_, *this);
}

}  // namespace sim
