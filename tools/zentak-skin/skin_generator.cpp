/*
 * Generates a skin set's pictures from source ini files. GenerateSkinSet sorts the folder's .ini
 * files and runs GenerateSkin on each, then writes the shared slider thumbs and, if a program
 * folder is given, the tray icons; the first failure stops it with its message in `error`.
 * GenerateSkin reads a source into a SkinSource, writes the mask once, then for each scale draws a
 * base picture (background, decorations, outline). From that base it copies and draws every
 * screen-state picture and the pictures whose names the program's code fixes. Save picks the file
 * format from the extension and sends device-pixel-ratio-2 images to their double-size file names.
 */
#include "tools/zentak-skin/skin_generator.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "common/atomic_file.h"
#include "common/ini_file.h"
#include "skin/control_names.h"
#include "skin/picture_scale.h"
#include "skin/skin_file.h"
#include "tools/zentak-skin/control_art.h"
#include "tools/zentak-skin/device_art.h"

namespace skin_tool {
namespace {

namespace fs = std::filesystem;
namespace names = skin_names;

// Every picture is drawn for screens of one device pixel per skin pixel and for high-density
// screens at two (the runtime resamples these for 1.25 or 1.5).
constexpr int kScales[] = {1, 2};

// One parsed source. Controls come from the ini's button lines and are drawn per state;
// decorations come from button lines inside [ART] and are drawn only into the base.
struct SkinSource {
  std::string file;
  QSize size;
  std::string background = "window";
  bool shaped = false;  // rounded outline through the mask
  skin::SkinIni ini;
  std::vector<ArtControl> controls;
  std::vector<ArtControl> decorations;

  // Linear search returning the first control with that name, or nullptr when none has it.
  const ArtControl* Find(std::string_view name) const {
    for (const ArtControl& c : controls)
      if (c.name == name) return &c;
    return nullptr;
  }
};

// Accepts "W,H" with spaces trimmed around each number, each in 1..4096. " 640 , 480" gives 640 x
// 480; "640x480" (no comma) and "0,10" give nullopt.
std::optional<QSize> ParseSize(const std::string& text) {
  const auto comma = text.find(',');
  if (comma == std::string::npos) return std::nullopt;
  bool okW = false, okH = false;
  const int w = QString::fromStdString(text.substr(0, comma)).trimmed().toInt(&okW);
  const int h = QString::fromStdString(text.substr(comma + 1)).trimmed().toInt(&okH);
  if (!okW || !okH || w <= 0 || h <= 0 || w > 4096 || h > 4096) return std::nullopt;
  return QSize(w, h);
}

bool ReadSource(const fs::path& iniFile, SkinSource& out, std::string& error) {
  std::string text;
  // A source is read only if it fits in 1u << 20 bytes (1 MiB).
  if (!ReadWholeFile(iniFile, text, 1u << 20)) {
    error = "cannot read " + iniFile.string();
    return false;
  }
  out.file = iniFile.filename().string();
  out.ini = skin::ParseSkinIni(text);
  for (const auto& [key, value] : ini::ParseSection(text, "ART")) {
    if (key == "Size") {
      auto size = ParseSize(value);
      if (!size) {
        error = out.file + ": bad Size " + value;
        return false;
      }
      out.size = *size;
    } else if (key == "Background") {
      out.background = value;
    } else if (key == "Outline") {
      // Only the value "window" gives a rounded, masked outline; any other value leaves the skin
      // rectangular.
      out.shaped = value == "window";
    } else if (auto line = skin::ParseButtonLine(value)) {
      out.decorations.push_back(ToArtControl(*line));
    } else {
      error = out.file + ": bad [ART] line " + key + "=" + value;
      return false;
    }
  }
  if (out.size.isEmpty()) {
    error = out.file + ": [ART] has no Size";
    return false;
  }
  for (const skin::ButtonDefinition& line : out.ini.buttons) {
    ArtControl c = ToArtControl(line);
    if (!IsKnownKind(c.kind)) {
      error = out.file + ": control \"" + c.name + "\" has no known kind (tag \"" + line.tag + "\")";
      return false;
    }
    // The control must lie wholly inside the picture. For a 400 x 300 picture, a control at x=390
    // that is 20 wide reaches x=409 and is rejected.
    if (!QRect(QPoint(0, 0), out.size).contains(c.rect)) {
      error = out.file + ": control \"" + c.name + "\" lies outside the picture";
      return false;
    }
    out.controls.push_back(std::move(c));
  }
  if (out.ini.normal.empty()) {
    error = out.file + ": [SCREEN] names no Normal picture";
    return false;
  }
  return true;
}

// A picture drawn at 2x (device-pixel ratio 2) goes to the 2x file of its name.
bool Save(const QImage& image, const fs::path& name, std::string& error) {
  // Drawing at scale 2 is what routes the file to its double-size name, so callers pass the plain
  // name at both scales.
  const fs::path file = image.devicePixelRatio() == 2 ? skin::DoubleSizeFile(name) : name;
  // A 2x picture has four times the pixels: kept as PNG (lossless, and flat artwork packs small).
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  const std::string ext = file.extension().string();
  // Format follows the extension: .jpg/.jpeg give JPG, .ico gives ICO, .png gives PNG, and any
  // other extension gives BMP.
  const char* format = ext == ".jpg" || ext == ".jpeg" ? "JPG" : ext == ".ico" ? "ICO"
                       : ext == ".png" ? "PNG" : "BMP";
  // JPG is written at quality 95; -1 leaves Qt's default for the other formats.
  const int quality = std::string(format) == "JPG" ? 95 : -1;
  if (!image.save(QString::fromStdString(file.string()), format, quality)) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

// A picture of `size` skin pixels at `scale` device pixels per skin pixel: painters on it draw in
// skin pixels.
QImage Blank(QSize size, const QColor& fill, int scale) {
  // RGB888 has no alpha channel, so every picture is opaque. At scale 2 a 400 x 300 skin gives 800
  // x 600 device pixels, while painters still address 400 x 300.
  QImage img(size * scale, QImage::Format_RGB888);
  img.setDevicePixelRatio(scale);
  img.fill(fill);
  return img;
}

// The part of `image` inside `rect` (skin pixels), at the image's own scale.
QImage Cut(const QImage& image, const QRect& rect) {
  const int scale = int(image.devicePixelRatio());
  // The skin-pixel rect is scaled to device pixels: (10,20,30,40) at scale 2 copies (20,40,60,80).
  // The ratio is set again so the part keeps its skin size.
  QImage part = image.copy(QRect(rect.topLeft() * scale, rect.size() * scale));
  part.setDevicePixelRatio(scale);
  return part;
}

// The size of `image` in skin pixels.
QRectF SkinBox(const QImage& image) { return QRectF(QPointF(0, 0), image.deviceIndependentSize()); }

void PaintBackground(QPainter& p, const Style& s, const SkinSource& src) {
  const QRect all(QPoint(0, 0), src.size);
  // "panel" and "raised" are flat fills; any other value, including the default "window", gets the
  // vertical two-colour gradient.
  if (src.background == "panel") {
    p.fillRect(all, s.panel);
  } else if (src.background == "raised") {
    p.fillRect(all, s.raised);
  } else {
    QLinearGradient g(0, 0, 0, src.size.height());
    g.setColorAt(0, s.background);
    g.setColorAt(1, s.backgroundBottom);
    p.fillRect(all, g);
  }
}

// The window outline drawn into the pictures: a hairline along the rounded edge and a short
// accent glow on the top edge.
void PaintOutline(QPainter& p, const Style& s, const SkinSource& src) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset puts the 1-pixel hairline on pixel centres just inside the edge, so
  // antialiasing does not blur it across two pixels.
  const QRectF r = QRectF(0, 0, src.size.width(), src.size.height()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(s.panelBorder, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(r, s.windowRadius, s.windowRadius);
  QLinearGradient g(0, 0, src.size.width(), 0);
  g.setColorAt(0, s.AccentAlpha(0));
  g.setColorAt(0.5, s.AccentAlpha(0.9));
  g.setColorAt(1, s.AccentAlpha(0));
  p.setPen(QPen(QBrush(g), 2));
  // The glow runs at y=1 from three corner radii in on each side, fading from transparent at the
  // ends to 0.9 alpha in the middle.
  p.drawLine(QPointF(s.windowRadius * 3, 1), QPointF(src.size.width() - s.windowRadius * 3, 1));
  p.restore();
}

// The outline is painted last, so it lies over any decoration that reaches the edge.
QImage Base(const Style& s, const SkinSource& src, int scale) {
  QImage img = Blank(src.size, s.background, scale);
  QPainter p(&img);
  PaintBackground(p, s, src);
  for (const ArtControl& d : src.decorations) DrawDecoration(p, s, d);
  if (src.shaped) PaintOutline(p, s, src);
  return img;
}

QImage StatePicture(const Style& s, const SkinSource& src, const QImage& base, PictureState state) {
  // A copy, because the same base serves every state and every code-named picture at this scale.
  QImage img = base.copy();
  QPainter p(&img);
  for (const ArtControl& c : src.controls) DrawControl(p, s, c, state);
  return img;
}

// White outside the window's outline, black inside; no anti-aliasing, so the region is exact.
QImage Mask(const Style& s, const SkinSource& src) {
  // Always at scale 1, and with no antialiasing hint set, so each pixel is pure black or pure
  // white.
  QImage img = Blank(src.size, Qt::white, 1);
  QPainter p(&img);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  if (src.shaped) p.drawRoundedRect(QRectF(0, 0, src.size.width(), src.size.height()), s.windowRadius, s.windowRadius);
  else p.drawRect(QRect(QPoint(0, 0), src.size));
  return img;
}

// A picture of just one control's area in a state, drawn as `kind` on the skin's background.
QImage ControlPicture(const Style& s, const SkinSource& src, const QImage& base, ArtControl c,
                      PictureState state) {
  // The control is drawn on a full copy and cut out afterwards, so it keeps its picture
  // coordinates; the cut shows this control alone over the base, without the other controls.
  QImage whole = base.copy();
  QPainter p(&whole);
  DrawControl(p, s, c, state);
  p.end();
  return Cut(whole, c.rect);
}

// The order normal, over, down matches the indices 0, 1, 2 that WriteSet saves as set.normal,
// set.over and set.down.
const std::array<std::pair<PictureState, const char*>, 3> kReplacementStates = {
    {{PictureState::kNormal, "normal"}, {PictureState::kOver, "over"}, {PictureState::kDown, "down"}}};

bool WriteSet(const names::PictureSet& set, const std::array<QImage, 3>& pictures,
              const fs::path& folder, std::string& error) {
  // The && chain stops at the first failed save, leaving that save's message in `error`.
  return Save(pictures[0], folder / std::string(set.normal), error) &&
         Save(pictures[1], folder / std::string(set.over), error) &&
         Save(pictures[2], folder / std::string(set.down), error);
}

// The three layouts of the function-page bar's first slot: the macro-group selector, an empty
// slot, and a page tab.
bool WriteFunctionBar(const Style& s, const SkinSource& src, const QImage& base,
                      const ArtControl& bar, const fs::path& folder, std::string& error) {
  // Each array holds one picture per state in kReplacementStates order, each cut to the bar's
  // rectangle.
  std::array<QImage, 3> group, none, tab;
  const char* groupGlyphs[] = {"one", "two", "three"};
  for (std::size_t i = 0; i < kReplacementStates.size(); ++i) {
    const PictureState state = kReplacementStates[i].first;
    QImage g = base.copy();
    QPainter p(&g);
    for (int k = 1; k <= 3; ++k) {
      // Macro-group controls 1 to 3 are redrawn as icons with pip glyphs; any that the source
      // lacks is skipped, leaving the base there.
      const ArtControl* member = src.Find(names::main::kMacroGroup.Name(k));
      if (!member) continue;
      ArtControl look = *member;
      look.kind = "icon";
      look.options = {groupGlyphs[k - 1]};
      DrawControl(p, s, look, state);
    }
    // Painting must end before the image is copied by Cut.
    p.end();
    group[i] = Cut(g, bar.rect);
    none[i] = Cut(base, bar.rect);
    ArtControl asTab = bar;
    asTab.kind = "tab";
    tab[i] = ControlPicture(s, src, base, asTab, state);
  }
  return WriteSet(names::main::kFuncPageWithGroup, group, folder, error) &&
         WriteSet(names::main::kFuncPageNoGroup, none, folder, error) &&
         WriteSet(names::main::kFuncPage6, tab, folder, error);
}

// The update button, idle and with updates waiting (an accent badge for the count).
bool WriteUpdateButton(const Style& s, const SkinSource& src, const QImage& base,
                       const ArtControl& button, const fs::path& folder, std::string& error) {
  std::array<QImage, 3> idle, offered;
  for (std::size_t i = 0; i < kReplacementStates.size(); ++i) {
    const PictureState state = kReplacementStates[i].first;
    ArtControl look = button;
    look.kind = "icon";
    look.options = {"update"};
    idle[i] = ControlPicture(s, src, base, look, state);
    // The offered picture has no glyph: a rounded badge whose fill brightens from accentDark
    // (normal) to accent (over) to accentBright (down), inside a 1-pixel accent border.
    QImage o = Cut(base, button.rect);
    QPainter p(&o);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = SkinBox(o).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor fill = state == PictureState::kDown ? s.accentBright
                        : state == PictureState::kOver ? s.accent : s.accentDark;
    p.setPen(QPen(s.accent, 1));
    p.setBrush(fill);
    p.drawRoundedRect(r, s.controlRadius, s.controlRadius);
    offered[i] = o;
  }
  return WriteSet(names::main::kUpdateToolIdle, idle, folder, error) &&
         WriteSet(names::main::kUpdateToolOffered, offered, folder, error);
}

bool WriteMousePictures(const Style& s, const ArtControl& area, const QImage& base,
                        const fs::path& folder, std::string& error) {
  namespace m = names::mouse;
  // j runs from 0 to kMouseButtons inclusive: picture 0 has no highlighted button, and each later
  // one highlights button j; the file name is stem, then j, then the extension.
  for (int j = 0; j <= m::kMouseButtons; ++j) {
    QImage img = Cut(base, area.rect);
    QPainter p(&img);
    DrawMouse(p, s, SkinBox(img), j);
    p.end();
    const std::string file = std::string(m::kMouseImageStem) + std::to_string(j) + m::kMouseImageExtension;
    if (!Save(img, folder / "image" / file, error)) return false;
  }
  return true;
}

bool WriteEqPictures(const Style& s, const ArtControl& area, const QImage& base,
                     const fs::path& folder, std::string& error) {
  for (int preset = 0; preset < kEqPresetCount; ++preset) {
    QImage img = Cut(base, area.rect);
    QPainter p(&img);
    DrawEqCurve(p, s, SkinBox(img), preset);
    p.end();
    if (!Save(img, folder / "image" / names::headset::kEqPictures[preset], error)) return false;
  }
  return true;
}

bool WriteDevicePictures(const Style& s, const ArtControl& area, const QImage& base,
                         const fs::path& folder, std::string& error) {
  // Both pictures start from the same cut of the base, so they share the background under the
  // device area.
  QImage mouse = Cut(base, area.rect), headset = Cut(base, area.rect);
  {
    QPainter p(&mouse);
    // The header shows the mouse lying on its side, front to the right.
    const QRectF box = SkinBox(mouse);
    // Rotating 90 degrees about the centre swaps width and height. For a 120 x 60 area, the mouse
    // is drawn in a 60 x 120 box centred at the origin, which the rotation turns back into 120 x
    // 60, inset by 2 on each side.
    p.translate(box.center());
    p.rotate(90);
    p.translate(-box.center().y(), -box.center().x());
    DrawMouse(p, s, QRectF(0, 0, box.height(), box.width()).adjusted(2, 2, -2, -2), 0);
  }
  {
    QPainter p(&headset);
    DrawHeadset(p, s, SkinBox(headset).adjusted(2, 2, -2, -2));
  }
  return Save(mouse, folder / "image" / names::device_image::kMouse, error) &&
         Save(headset, folder / "image" / names::device_image::kHeadset, error);
}

bool WriteCodeNamedPictures(const Style& s, const SkinSource& src, const QImage& base,
                            const fs::path& folder, std::string& error) {
  // Each kind writes its own fixed-name files; kinds not listed write nothing here. This runs once
  // per scale, so each picture also gets its 2x file.
  for (const ArtControl& c : src.controls) {
    bool ok = true;
    if (c.kind == "funcbar") ok = WriteFunctionBar(s, src, base, c, folder, error);
    else if (c.kind == "update") ok = WriteUpdateButton(s, src, base, c, folder, error);
    else if (c.kind == "mouse") ok = WriteMousePictures(s, c, base, folder, error);
    else if (c.kind == "eq") ok = WriteEqPictures(s, c, base, folder, error);
    else if (c.kind == "device") ok = WriteDevicePictures(s, c, base, folder, error);
    // An edit control that carries a "frame" option also gets its normal-state picture saved under
    // that name.
    if (ok && c.kind == "edit") {
      if (std::string frame = c.Option("frame"); !frame.empty())
        ok = Save(ControlPicture(s, src, base, c, PictureState::kNormal), folder / frame, error);
    }
    if (!ok) return false;
  }
  return true;
}

bool WriteSharedPictures(const Style& s, const fs::path& folder, std::string& error) {
  // Thumbs do not depend on any source, so they are written once per scale after all skins.
  for (int scale : kScales)
    for (int i = 0; i < skin::kArrowCount; ++i) {
      // Indices from kArrowLeft onward are vertical thumbs; even indices are the enabled look and
      // odd ones the disabled look.
      const bool vertical = i >= skin::kArrowLeft;
      const bool enabled = i % 2 == 0;
      if (!Save(SliderThumb(s, vertical, enabled, scale), folder / skin::kArrowFiles[i], error))
        return false;
    }
  return true;
}

bool WriteTrayIcons(const Style& s, const fs::path& folder, std::string& error) {
  // The two .ico files are 48 pixels. The PNG set goes to an "icons" subfolder, for example
  // "zentak-32.png" and "zentak-unplugged-32.png" for side 32.
  if (!Save(TrayIcon(s, 48, true), folder / "Icon.ico", error) ||
      !Save(TrayIcon(s, 48, false), folder / "IconUnplug.ico", error))
    return false;
  for (int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const std::string size = std::to_string(side);
    if (!Save(TrayIcon(s, side, true), folder / "icons" / ("zentak-" + size + ".png"), error) ||
        !Save(TrayIcon(s, side, false), folder / "icons" / ("zentak-unplugged-" + size + ".png"), error))
      return false;
  }
  return true;
}

}  // namespace

bool GenerateSkin(const fs::path& iniFile, const fs::path& skinFolder, const Style& style,
                  std::string& error) {
  SkinSource src;
  // A bad source stops generation before any of its pictures are written.
  if (!ReadSource(iniFile, src, error)) return false;
  // The mask stays in skin pixels: it shapes the window, whatever the screen's ratio.
  if (!src.ini.mask.empty() && !Save(Mask(style, src), skinFolder / src.ini.mask, error)) return false;
  for (int scale : kScales) {
    const QImage base = Base(style, src, scale);
    // Each screen key pairs with the state it is drawn in. Keys left empty in the ini are skipped,
    // since ReadSource requires only Normal.
    const std::pair<const std::string*, PictureState> states[] = {
        {&src.ini.normal, PictureState::kNormal},   {&src.ini.over, PictureState::kOver},
        {&src.ini.down, PictureState::kDown},       {&src.ini.disable, PictureState::kDisable},
        {&src.ini.hide, PictureState::kHide}};
    for (const auto& [file, state] : states) {
      if (file->empty()) continue;
      if (!Save(StatePicture(style, src, base, state), skinFolder / *file, error)) return false;
    }
    if (!WriteCodeNamedPictures(style, src, base, skinFolder, error)) return false;
  }
  return true;
}

bool GenerateSkinSet(const GenerateRequest& request, std::string& error) {
  std::error_code ec;
  std::vector<fs::path> sources;
  // The error_code form reports listing failures through ec instead of throwing; entries without
  // the .ini extension are ignored.
  for (const auto& entry : fs::directory_iterator(request.sources, ec))
    if (entry.path().extension() == ".ini") sources.push_back(entry.path());
  if (ec) {
    error = "cannot list " + request.sources.string();
    return false;
  }
  // Sorting fixes the processing order whatever order the directory lists, so when two sources
  // write the same file name, the later path always wins.
  std::sort(sources.begin(), sources.end());
  for (const fs::path& source : sources)
    if (!GenerateSkin(source, request.skinFolder, request.style, error)) return false;
  if (!WriteSharedPictures(request.style, request.skinFolder, error)) return false;
  // An empty program folder means tray icons are skipped, and generation still succeeds.
  return request.programFolder.empty() || WriteTrayIcons(request.style, request.programFolder, error);
}

}  // namespace skin_tool
