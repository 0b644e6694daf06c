/*
 * Finds the program behind a process from /proc. ProgramOfProcess reads the exe link; when it
 * names a Wine loader, it takes the first non-loader argument from cmdline, the prefix from
 * environ and the working folder from cwd, then maps the Windows path to Linux with
 * WindowsPathToLinux. When no program argument is found or its drive is not mapped, the loader's
 * own path is returned.
 */
#include "platform/window_watch/process_program.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

namespace platform {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLoaderNames[] = {"wine", "wine64", "wine-preloader",
                                             "wine64-preloader"};

// The last component of a path written with '/' or '\'.
std::string_view BaseName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  // Both separators count, so "C:\games\wine64" and "/usr/bin/wine64" each give "wine64".
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The NUL-separated strings of a /proc file (cmdline, environ).
std::vector<std::string> ReadNulList(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::string> items;
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\0', start);
    // A last string without a closing NUL is still kept; an unreadable file gives an empty list.
    if (end == std::string::npos) end = all.size();
    items.emplace_back(all, start, end - start);
    start = end + 1;
  }
  return items;
}

std::string EnvironmentValue(const std::vector<std::string>& environment, std::string_view name) {
  // The '=' must follow the name directly, so asking for HOME does not match "HOMEDIR=..."; the
  // first match wins.
  for (const std::string& entry : environment)
    if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
        entry[name.size()] == '=')
      return entry.substr(name.size() + 1);
  return {};
}

// Resolves what can be resolved; a path whose end does not exist keeps that end as written.
fs::path Canonical(const fs::path& path) {
  std::error_code error;
  fs::path resolved = fs::weakly_canonical(path, error);
  // On error the path comes back unresolved rather than empty.
  return error ? path : resolved;
}

}  // namespace

bool IsWineLoaderName(std::string_view fileName) {
  for (std::string_view name : kLoaderNames)
    if (fileName == name) return true;
  return false;
}

std::string WineProgramArgument(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments)
    if (!argument.empty() && !IsWineLoaderName(BaseName(argument))) return argument;
  return {};
}

fs::path WindowsPathToLinux(std::string_view windowsPath, const fs::path& prefix,
                            const fs::path& workingDir) {
  if (windowsPath.empty()) return {};
  if (windowsPath.front() == '/') return fs::path(windowsPath);

  fs::path root;
  std::string_view rest = windowsPath;
  // A drive only when a letter is followed by ':': "c:\x.exe" has one, "game.exe" does not.
  const bool hasDrive = windowsPath.size() >= 2 && windowsPath[1] == ':' &&
                        std::isalpha(static_cast<unsigned char>(windowsPath[0]));
  if (hasDrive) {
    const char drive = char(std::tolower(static_cast<unsigned char>(windowsPath[0])));
    const fs::path link = prefix / "dosdevices" / (std::string(1, drive) + ":");
    std::error_code error;
    // exists follows the link, so a drive link whose target is missing counts as unmapped.
    if (fs::exists(link, error))
      root = link;
    else if (drive == 'z')
      root = "/";
    else
      return {};
    rest.remove_prefix(2);
  } else {
    // When cwd could not be read, `workingDir` is empty and the result stays relative.
    root = workingDir;
  }

  std::string relative(rest);
  for (char& c : relative)
    if (c == '\\') c = '/';
  while (!relative.empty() && relative.front() == '/') relative.erase(0, 1);
  return root / relative;
}

std::optional<fs::path> ProgramOfProcess(pid_t pid) {
  const fs::path proc = fs::path("/proc") / std::to_string(pid);
  std::error_code error;
  const fs::path executable = fs::read_symlink(proc / "exe", error);
  if (error) return std::nullopt;
  if (!IsWineLoaderName(executable.filename().native())) return executable;

  const std::string program = WineProgramArgument(ReadNulList(proc / "cmdline"));
  if (program.empty()) return executable;
  const std::vector<std::string> environment = ReadNulList(proc / "environ");
  fs::path prefix = EnvironmentValue(environment, "WINEPREFIX");
  // The HOME of the inspected process, not of this program.
  if (prefix.empty()) prefix = fs::path(EnvironmentValue(environment, "HOME")) / ".wine";
  const fs::path workingDir = fs::read_symlink(proc / "cwd", error);
  // `error` is reused here: it now tells whether cwd could be read.
  const fs::path linuxPath = WindowsPathToLinux(program, prefix, error ? fs::path() : workingDir);
  if (linuxPath.empty()) return executable;
  return Canonical(linuxPath);
}

}  // namespace platform
