// zentak-skin: makes, checks and renders skin sets.
//   zentak-skin generate SOURCES SKIN_FOLDER [PROGRAM_FOLDER] --style STYLE.ini
//   zentak-skin check [SKIN_FOLDER]
//   zentak-skin render FILE.ini [--state normal|over|down|disable] [--out FILE.png] [--labels]
//   zentak-skin mouse-areas X Y WIDTH HEIGHT   (hover areas of the mouse picture's buttons)
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "tools/zentak-skin/device_art.h"
#include "tools/zentak-skin/skin_check.h"
#include "tools/zentak-skin/skin_generator.h"
#include "tools/zentak-skin/skin_render.h"

namespace {

namespace fs = std::filesystem;

int Usage() {
  std::cerr << "usage:\n"
               "  zentak-skin check [SKIN_FOLDER]\n"
               "  zentak-skin render FILE.ini [--state normal|over|down|disable] [--out FILE.png] "
               "[--labels]\n"
               "  zentak-skin generate SOURCES SKIN_FOLDER [PROGRAM_FOLDER] --style STYLE.ini\n"
               "  zentak-skin mouse-areas X Y WIDTH HEIGHT\n";
  return 2;
}

// The skin folder of the installation this tool belongs to: "skins" beside the executable.
fs::path DefaultSkinFolder(const char* argv0) {
  std::error_code ec;
  fs::path exe = fs::canonical("/proc/self/exe", ec);
  if (ec) exe = fs::absolute(argv0);
  return exe.parent_path() / "skins";
}

int Check(const std::vector<std::string>& args, const char* argv0) {
  if (args.size() > 1) return Usage();
  const fs::path folder = args.empty() ? DefaultSkinFolder(argv0) : fs::path(args[0]);
  return skin_tool::CheckSkinSet(folder, std::cout) ? 0 : 1;
}

int Render(const std::vector<std::string>& args) {
  skin_tool::RenderRequest request;
  fs::path out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--state" && i + 1 < args.size()) {
      auto state = skin_tool::ParseRenderState(args[++i]);
      if (!state) return Usage();
      request.state = *state;
    } else if (args[i] == "--out" && i + 1 < args.size()) {
      out = args[++i];
    } else if (args[i] == "--labels") {
      request.labels = true;
    } else if (request.iniFile.empty() && args[i].rfind("--", 0) != 0) {
      request.iniFile = args[i];
    } else {
      return Usage();
    }
  }
  if (request.iniFile.empty()) return Usage();
  if (out.empty()) out = fs::path(request.iniFile).replace_extension(".png").filename();
  auto image = skin_tool::RenderSkin(request);
  if (!image) {
    std::cerr << request.iniFile.string() << ": the skin does not load\n";
    return 1;
  }
  if (!image->save(QString::fromStdString(out.string()), "PNG")) {
    std::cerr << "cannot write " << out.string() << "\n";
    return 1;
  }
  std::cout << out.string() << "\n";
  return 0;
}

// Prints the hover-area lines of the sixteen mouse buttons for a mouse picture drawn at the given
// rectangle, ready to paste into a skin file.
int MouseAreas(const std::vector<std::string>& args) {
  if (args.size() != 4) return Usage();
  const QRectF area(std::stoi(args[0]), std::stoi(args[1]), std::stoi(args[2]), std::stoi(args[3]));
  for (int j = 1; j <= skin_tool::kMouseButtonCount; ++j) {
    const QRect r = skin_tool::MouseButtonBounds(area, j).toAlignedRect();
    std::cout << "Ext Btn" << j << ", hotspot " << r.x() << "," << r.y() << "," << r.width() << ","
              << r.height() << "\n";
  }
  return 0;
}

int Generate(const std::vector<std::string>& args) {
  skin_tool::GenerateRequest request;
  std::vector<std::string> folders;
  fs::path style;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--style" && i + 1 < args.size()) style = args[++i];
    else folders.push_back(args[i]);
  }
  if (folders.size() < 2 || folders.size() > 3 || style.empty()) return Usage();
  request.sources = folders[0];
  request.skinFolder = folders[1];
  if (folders.size() == 3) request.programFolder = folders[2];
  std::string error;
  if (!skin_tool::LoadStyle(style, request.style, error) ||
      !skin_tool::GenerateSkinSet(request, error)) {
    std::cerr << "zentak-skin generate: " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  std::vector<std::string> args(argv + 2, argv + argc);
  // Pictures need no display; labels need fonts, which the offscreen platform provides.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::unique_ptr<QCoreApplication> app;
  if (command == "render") app = std::make_unique<QGuiApplication>(argc, argv);
  else app = std::make_unique<QCoreApplication>(argc, argv);
  if (command == "check") return Check(args, argv[0]);
  if (command == "render") return Render(args);
  if (command == "generate") return Generate(args);
  if (command == "mouse-areas") return MouseAreas(args);
  return Usage();
}
