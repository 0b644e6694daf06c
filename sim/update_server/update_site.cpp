/*
 * Holds the emulated server's folders and faults and turns each request path into a SiteResponse.
 * Put, List, PutFolder and Remove edit per-folder lists of entries. FolderPage renders one list as
 * a directory page. Respond counts the request, decodes the path, applies redirects and faults,
 * and fills in the status, body, announced length and bytes to send. Faults are keyed by bare
 * name, so a fault on a name applies in both folders, and the empty name stands for the folder
 * pages.
 */
#include "sim/update_server/update_site.h"

#include <algorithm>
#include <cctype>

#include "common/ascii_text.h"

namespace sim {
namespace {

// The same timestamp text precedes every listing line.
constexpr char kDate[] = " 1/15/2026  3:04 PM";

// The size column: right-aligned in 12 characters, as the classic listing shows it.
std::string SizeColumn(const std::string& text) {
  // Texts of 12 or more characters keep one space in front. For example, "1234" gets 8 spaces and
  // "&lt;dir&gt;" (11 characters) gets 1.
  return std::string(text.size() < 12 ? 12 - text.size() : 1, ' ') + text;
}

SiteResponse Ok(std::string body) {
  SiteResponse response;
  // By default the whole body is announced as Content-Length and sent.
  response.announced = std::int64_t(body.size());
  response.sendBytes = body.size();
  response.body = std::move(body);
  return response;
}

SiteResponse Status(int status) {
  // Only a 404 carries a body. Any other status gets an empty body with Content-Length 0.
  SiteResponse response = Ok(status == 404 ? "Not Found" : "");
  response.status = status;
  return response;
}

}  // namespace

void UpdateSite::Put(const std::string& folder, const std::string& name, std::string body,
                     std::optional<std::uint64_t> listedSize) {
  // Removing first keeps one entry per name. Putting a name again replaces its body and size and
  // moves it to the end of the listing.
  Remove(folder, name);
  const std::uint64_t size = listedSize.value_or(body.size());
  folders_[folder].push_back({name, std::move(body), size, false});
}

void UpdateSite::List(const std::string& folder, const std::string& name,
                      std::uint64_t listedSize) {
  // There is no Remove here, so listing a name twice shows two lines. An entry without a body is
  // never served, because Find skips it.
  folders_[folder].push_back({name, std::nullopt, listedSize, false});
}

void UpdateSite::PutFolder(const std::string& folder, const std::string& name) {
  folders_[folder].push_back({name, std::nullopt, 0, true});
}

void UpdateSite::Remove(const std::string& folder, const std::string& name) {
  // operator[] creates an empty list for an unknown folder, and that list shows no lines.
  auto& entries = folders_[folder];
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [&](const Entry& e) { return e.name == name; }),
                entries.end());
}

void UpdateSite::Clear() {
  // Request counts, recorded headers and the other origin survive Clear.
  folders_.clear();
  faults_.clear();
}

void UpdateSite::SetFault(const std::string& name, SiteFault fault) {
  if (fault == SiteFault::None)
    faults_.erase(name);
  else
    faults_[name] = fault;
}

SiteFault UpdateSite::FaultFor(const std::string& name) const {
  auto it = faults_.find(name);
  return it == faults_.end() ? SiteFault::None : it->second;
}

const UpdateSite::Entry* UpdateSite::Find(const std::string& folder, std::string_view name) const {
  auto it = folders_.find(folder);
  if (it == folders_.end()) return nullptr;
  // Listed-only entries and subfolders have no body and are skipped, so requests for them answer
  // 404.
  for (const Entry& entry : it->second)
    if (entry.name == name && entry.body) return &entry;
  return nullptr;
}

int UpdateSite::Requests(const std::string& path) const {
  auto it = requests_.find(path);
  return it == requests_.end() ? 0 : it->second;
}

int UpdateSite::AllRequests() const {
  int all = 0;
  for (const auto& [path, count] : requests_) all += count;
  return all;
}

std::string UpdateSite::FolderPage(const std::string& folder, std::string_view host) const {
  // The page-level fault is stored under the empty name.
  const bool withHost = FaultFor("") != SiteFault::NoHostInListing;
  // A folder page names its server by host name only, as web servers' directory pages do: the
  // port of the request's host header stays out.
  const std::string_view hostName = host.substr(0, host.find(':'));
  const std::string title = (withHost ? std::string(hostName) + " - " : std::string()) + folder;
  // The parent link cuts the folder after its second-to-last '/', so for kBetaFolder it points at
  // kFolder.
  std::string page = "<html><head><title>" + title + "</title></head><body><H1>" + title +
                     "</H1><hr>\r\n\r\n<pre><A HREF=\"" +
                     folder.substr(0, folder.rfind('/', folder.size() - 2) + 1) +
                     "\">[To Parent Directory]</A><br><br>\r\n";
  auto it = folders_.find(folder);
  if (it != folders_.end())
    for (const Entry& entry : it->second) {
      // Subfolders show "&lt;dir&gt;" and get a trailing '/' in their link. Files show listedSize
      // even where it differs from the body size.
      const std::string size = entry.folder ? "&lt;dir&gt;" : std::to_string(entry.listedSize);
      page += std::string(kDate) + SizeColumn(size) + " <A HREF=\"" +
              ascii::PercentEncode(folder + entry.name, true) + (entry.folder ? "/" : "") + "\">" +
              entry.name + "</A><br>\r\n";
    }
  page += "</pre><hr></body></html>\r\n";
  return page;
}

SiteResponse UpdateSite::Respond(std::string_view rawPath, std::string_view host) const {
  // The request is counted under the raw path, query and percent escapes included, before anything
  // can fail, so a 400 is counted too.
  CountRequest(std::string(rawPath));
  const std::optional<std::string> decoded =
      ascii::PercentDecode(rawPath.substr(0, rawPath.find('?')));
  if (!decoded) return Status(400);
  const std::string& path = *decoded;

  // A redirect's target serves the same bytes without faults.
  if (path.rfind(kElsewhere, 0) == 0) {
    const std::string name = path.substr(sizeof kElsewhere - 1);
    // A bare /elsewhere/ shows kFolder's page. A name is looked up in kFolder first, then
    // kBetaFolder.
    if (name.empty()) return Ok(FolderPage(kFolder, host));
    for (const char* folder : {kFolder, kBetaFolder})
      if (const Entry* entry = Find(folder, name)) return Ok(*entry->body);
    return Status(404);
  }

  std::string folder;
  std::string name;
  for (const char* candidate : {kBetaFolder, kFolder}) {
    const std::string f = candidate;
    // A path belongs to a folder only when no '/' follows the prefix. For ".../7in1/Beta/x",
    // kFolder would leave "Beta/x", so only kBetaFolder matches, with name "x". Deeper paths get
    // 404.
    if (path.rfind(f, 0) == 0 && path.find('/', f.size()) == std::string::npos) {
      folder = f;
      name = path.substr(f.size());
      break;
    }
  }
  if (folder.empty()) return Status(404);

  // An empty name means the folder page, so any fault set on the empty name applies to the page as
  // it would to a file.
  const SiteFault fault = FaultFor(name);
  // NotFound and both redirects act before the entry is looked up, so they apply even to names
  // with no file.
  if (fault == SiteFault::NotFound) return Status(404);
  if (fault == SiteFault::RedirectElsewhere) {
    SiteResponse response = Status(302);
    // The name is percent-encoded again, because path holds the decoded form.
    response.location = std::string(kElsewhere) + ascii::PercentEncode(name);
    return response;
  }
  if (fault == SiteFault::RedirectToOtherOrigin) {
    SiteResponse response = Status(302);
    // The decoded path is appended to the origin as it stands.
    response.location = otherOrigin_ + path;
    return response;
  }
  SiteResponse response;
  if (name.empty()) {
    response = Ok(FolderPage(folder, host));
  } else if (const Entry* entry = Find(folder, name)) {
    response = Ok(*entry->body);
  } else {
    // A missing file returns 404 before any body fault can apply.
    return Status(404);
  }
  switch (fault) {
    case SiteFault::WrongSize:
      // The body is sent whole while the header promises 1000 more bytes.
      response.announced = std::int64_t(response.body.size()) + 1000;
      break;
    case SiteFault::HugeSize:
      response.announced = 1000000000000;
      // At most one byte goes out against an announced 10^12.
      response.sendBytes = std::min<std::size_t>(response.body.size(), 1);
      break;
    case SiteFault::DropConnection:
      // Integer halving means a 101-byte body sends 50 bytes.
      response.sendBytes = response.body.size() / 2;
      break;
    case SiteFault::SlowBody:
      response.slow = true;
      break;
    default:
      break;
  }
  return response;
}

}  // namespace sim
