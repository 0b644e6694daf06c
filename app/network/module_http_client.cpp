/*
 * Finds and opens the network module once, and gives each transfer a wrapper that asks
 * ModuleHttpClient for the module's client only when the transfer first starts. The client is made
 * once, and the CA file must be set before then. Without the module, each start fails later on the
 * event loop through the handlers' onFinished, with an error text.
 */
#include "app/network/module_http_client.h"

#include <dlfcn.h>

#include <QTimer>
#include <cstdio>
#include <filesystem>

#include "common/paths.h"
#include "common/shared_library.h"

namespace app {
namespace {

const NetworkModule* Load() {
  // Only these fixed places, never a path from the environment: the module is code.
  const std::filesystem::path beside = paths::ExecutableDir();
  std::string why;
  // The first of these that is a regular file decides: if it will not open or lacks the entry
  // point, the later ones are not tried. "(not found)" is printed only when none of them exists.
  for (const std::filesystem::path& file :
       {beside / kNetworkModuleFile, beside / ZENTAK_MODULE_DIR_FROM_BIN / kNetworkModuleFile,
        paths::ResourceFile(kNetworkModuleFile)}) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    void* module = shared_library::Open(file.c_str());
    using Entry = const NetworkModule* (*)();
    Entry entry = nullptr;
    if (module && shared_library::Find(module, kNetworkModuleEntry, entry)) return entry();
    why = module ? "it has no entry point" : dlerror();
    break;
  }
  std::fprintf(stderr, "zentak: the network module %s cannot be loaded%s%s\n", kNetworkModuleFile,
               why.empty() ? "" : ": ", why.empty() ? " (not found)" : why.c_str());
  return nullptr;
}

// A transfer that takes the module's own transfer when it first starts.
class ModuleTransfer : public platform::HttpTransfer {
 public:
  explicit ModuleTransfer(ModuleHttpClient& client) : client_(client) {
    refusal_.setSingleShot(true);
    QObject::connect(&refusal_, &QTimer::timeout, [this] { Refuse(); });
  }

  void Start(const std::string& url, Handlers handlers) override {
    // Stopping first drops a refusal still pending from an earlier Start, so its handlers never
    // run.
    Stop();
    // Each start asks for the module's transfer again until one is had; with the default loader a
    // failed load stays failed.
    if (!transfer_)
      if (platform::HttpClient* loaded = client_.Loaded()) transfer_ = loaded->NewTransfer();
    if (transfer_) {
      transfer_->Start(url, std::move(handlers));
      return;
    }
    // Ends on the event loop, as every transfer's end does, not inside Start.
    refused_ = std::move(handlers);
    refusal_.start(0);
  }
  void Stop() override {
    refusal_.stop();
    refused_ = {};
    if (transfer_) transfer_->Stop();
  }
  bool Running() const override {
    return refusal_.isActive() || (transfer_ && transfer_->Running());
  }

 private:
  void Refuse() {
    // The handlers are taken out before the call, so a handler that starts again sets fresh ones.
    const Handlers handlers = std::exchange(refused_, {});
    platform::HttpOutcome outcome;
    outcome.error = "the network module cannot be loaded";
    if (handlers.onFinished) handlers.onFinished(outcome);
  }

  // The client must outlive every transfer it made.
  ModuleHttpClient& client_;
  std::unique_ptr<platform::HttpTransfer> transfer_;
  QTimer refusal_;
  Handlers refused_;
};

}  // namespace

const NetworkModule* LoadNetworkModule() {
  static const NetworkModule* const loaded = Load();
  return loaded;
}

ModuleHttpClient::ModuleHttpClient(std::string userAgent, Loader load)
    : userAgent_(std::move(userAgent)), load_(load) {}

ModuleHttpClient::~ModuleHttpClient() = default;

std::unique_ptr<platform::HttpTransfer> ModuleHttpClient::NewTransfer() {
  return std::make_unique<ModuleTransfer>(*this);
}

platform::HttpClient* ModuleHttpClient::Loaded() {
  if (client_) return client_.get();
  const NetworkModule* module = load_();
  if (!module) return nullptr;
  client_ = module->newHttpClient(userAgent_);
  // The CA file counts only if it was set before this first load; a later SetCaFile is never
  // applied.
  if (!caFile_.empty() && !module->addCaFile(*client_, caFile_))
    std::fprintf(stderr, "UpdateCaFile \"%s\" holds no PEM certificate\n", caFile_.c_str());
  return client_.get();
}

}  // namespace app
