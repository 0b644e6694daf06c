#pragma once
// The content of an emulated update server: the update folder and its beta folder, each a list
// of entries shown on a folder page in the form of a classic web server's directory listing
// (date, time, size or "&lt;dir&gt;", then the link), and the faults a test or a person asks for.
// What a request gets is decided here; the HTTP server and the in-process client only carry it.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

enum class SiteFault {
  None,
  WrongSize,         // announces more bytes than it sends, then closes
  HugeSize,          // announces 10^12 bytes
  DropConnection,    // closes the connection half-way through the body
  SlowBody,          // sends the body in small pieces far apart
  NoHostInListing,   // the folder page's first line lacks the host name
  RedirectElsewhere, // answers with a redirect to another address that serves the same bytes
  RedirectToOtherOrigin, // answers with a redirect to the same path at SetOtherOrigin's origin
  NotFound,          // answers 404
};

struct SiteResponse {
  int status = 200;
  std::string body;
  std::int64_t announced = -1;  // Content-Length, -1 for none
  std::size_t sendBytes = 0;    // body bytes sent before the connection closes
  bool slow = false;
  std::string location;         // redirect target (a path on the same server)
};

class UpdateSite {
 public:
  // The folder the program reads, and the folder that redirects lead to.
  static constexpr char kFolder[] = "/download1707/Olvane99999/7in1/";
  static constexpr char kBetaFolder[] = "/download1707/Olvane99999/7in1/Beta/";
  static constexpr char kElsewhere[] = "/elsewhere/";

  // A file in `folder` (kFolder or kBetaFolder). `listedSize` overrides the size the page shows.
  void Put(const std::string& folder, const std::string& name, std::string body,
           std::optional<std::uint64_t> listedSize = std::nullopt);
  // A line on the folder page with a name that need not be a real file (it is then not served).
  void List(const std::string& folder, const std::string& name, std::uint64_t listedSize);
  void PutFolder(const std::string& folder, const std::string& name);
  void Remove(const std::string& folder, const std::string& name);
  void Clear();

  // Where RedirectToOtherOrigin sends a request ("http://127.0.0.1:<port>").
  void SetOtherOrigin(std::string origin) { otherOrigin_ = std::move(origin); }

  // A fault for one file name, or for the folder pages with the empty name.
  void SetFault(const std::string& name, SiteFault fault);
  void ClearFaults() { faults_.clear(); }

  // The answer to a GET of `path` (percent-decoded) sent with the host header `host`.
  SiteResponse Respond(std::string_view path, std::string_view host) const;
  std::string FolderPage(const std::string& folder, std::string_view host) const;
  // How many requests each path got.
  int Requests(const std::string& path) const;
  int AllRequests() const;
  void CountRequest(const std::string& path) const { ++requests_[path]; }
  // The value of a request header (lower-case name) the server last received, "" for none.
  void NoteHeader(const std::string& name, const std::string& value) const {
    headers_[name] = value;
  }
  std::string LastHeader(const std::string& name) const {
    auto it = headers_.find(name);
    return it == headers_.end() ? std::string() : it->second;
  }

 private:
  struct Entry {
    std::string name;
    std::optional<std::string> body;  // none: listed only
    std::uint64_t listedSize = 0;
    bool folder = false;
  };
  const Entry* Find(const std::string& folder, std::string_view name) const;
  SiteFault FaultFor(const std::string& name) const;

  std::map<std::string, std::vector<Entry>> folders_;
  std::map<std::string, SiteFault> faults_;
  std::string otherOrigin_;
  mutable std::map<std::string, int> requests_;
  mutable std::map<std::string, std::string> headers_;
};

}  // namespace sim
