/*
 * Checks a skin set against the skin runtime's own loaders. CheckSkinSet runs CheckSkin on each
 * skin file the runtime lists, then checks the shared slider pictures and prints a final complete
 * or INCOMPLETE line. CheckSkin stops early only when a file is absent or cannot be loaded.
 * Otherwise it reports every missing or mis-sized screen picture, a missing mask, missing expected
 * pictures and missing controls before it returns.
 */
#include "tools/zentak-skin/skin_check.h"

#include <set>
#include <string>

#include "common/atomic_file.h"
#include "skin/expected_controls.h"
#include "skin/picture_loader.h"
#include "skin/skin_file.h"

namespace skin_tool {
namespace {

namespace fs = std::filesystem;

bool PictureLoads(const fs::path& file) {
  auto picture = skin::LoadPicture(file);
  return picture && !picture->Empty();
}

// One skin file; prints its line and its problems, true when it has none.
bool CheckSkin(const fs::path& folder, const std::string& file, std::ostream& out) {
  std::error_code ec;
  if (!fs::is_regular_file(folder / file, ec)) {
    out << file << ": MISSING skin file\n";
    return false;
  }
  auto data = skin::LoadSkinData(folder, file);
  if (!data) {
    out << file << ": CANNOT LOAD (its \"Normal\" picture is missing or unreadable)\n";
    return false;
  }
  std::string text;
  // Reads at most 4u << 20 = 4,194,304 bytes; the parsed ini supplies the raw picture names for
  // the Over, Down, Disable, Hide and Mask keys.
  ReadWholeFile(folder / file, text, 4u << 20);
  const skin::SkinIni ini = skin::ParseSkinIni(text);
  out << file << ": " << data->normal.Width() << " x " << data->normal.Height() << ", "
      << data->buttons.size() << " controls\n";

  bool ok = true;
  // Screen pictures resolve beside the ini file itself, which differs from `folder` when `file`
  // carries a subfolder.
  const fs::path iniFolder = (folder / file).parent_path();
  const std::pair<const char*, const std::string*> screen[] = {
      {"Over", &ini.over}, {"Down", &ini.down}, {"Disable", &ini.disable}, {"Hide", &ini.hide}};
  for (const auto& [key, name] : screen) {
    if (name->empty()) continue;
    auto picture = skin::LoadPicture(iniFolder / *name);
    if (!picture || picture->Empty()) {
      out << "  missing picture " << key << "=" << *name << "\n";
      ok = false;
    } else if (picture->Width() != data->normal.Width() || picture->Height() != data->normal.Height()) {
      out << "  picture " << key << "=" << *name << " is " << picture->Width() << " x "
          << picture->Height() << ", not the size of Normal\n";
      ok = false;
    }
  }
  if (!ini.mask.empty() && !PictureLoads(data->maskPath)) {
    out << "  missing picture Mask=" << ini.mask << "\n";
    ok = false;
  }
  // Expected pictures and shared pictures resolve from the skin folder, not from the ini's folder.
  for (const std::string& picture : skin::ExpectedPictures(file)) {
    if (!PictureLoads(folder / picture)) {
      out << "  missing picture " << picture << "\n";
      ok = false;
    }
  }
  std::set<std::string> present;
  for (const auto& button : data->buttons) present.insert(button.name);
  for (const std::string& name : skin::ExpectedControls(file)) {
    if (!present.count(name)) {
      out << "  missing control \"" << name << "\"\n";
      ok = false;
    }
  }
  return ok;
}

}  // namespace

bool CheckSkinSet(const fs::path& skinFolder, std::ostream& out) {
  bool ok = true;
  // The call comes before `&& ok` so every file is still checked and reported after an earlier
  // failure; written the other way round, the && would skip the rest.
  for (const std::string& file : skin::SkinFiles()) ok = CheckSkin(skinFolder, file, out) && ok;
  for (const std::string& picture : skin::SharedPictures()) {
    if (!PictureLoads(skinFolder / picture)) {
      out << "missing slider picture " << picture << "\n";
      ok = false;
    }
  }
  out << (ok ? "skin set complete\n" : "skin set INCOMPLETE\n");
  return ok;
}

}  // namespace skin_tool
