/*
 * Builds a live skin from loaded skin data. Each button definition becomes a control, and the
 * composite starts as a copy of "Normal" onto which the controls are drawn and then shown through
 * the host. The name-based setters find a control, change it, redraw it and flush; a flush shows
 * the composite only when something changed or a show is forced. Pictures are let go on a pump
 * timer after their last use and taken back when read; out of sight, the composite may be
 * discarded and later rebuilt by replaying drawOrder_. At a device ratio other than 1, a
 * ScreenLayer holds pictures and a composite of that resolution.
 */
#include "skin/skin.h"

#include <algorithm>

#include "common/heap.h"
#include "skin/mask_region.h"
#include "skin/picture_loader.h"

namespace skin {

// Shared by every skin; IsClickRunning reports true while it is above zero.
int TSkin::clickRunning_ = 0;

CaptionStyle CaptionStyle::WithFont(const FontRecord& font) {
  CaptionStyle style;
  // The same record serves the normal, hover, pressed and disabled states.
  style.fonts.fill(font);
  return style;
}

CaptionStyle CaptionStyle::WithFonts(const FontRecord& normal, const FontRecord& hover,
                                     const FontRecord& pressed) {
  CaptionStyle style;
  // The fourth entry, the disabled state, repeats the normal font.
  style.fonts = {normal, hover, pressed, normal};
  return style;
}

CaptionStyle CaptionStyle::Of(const TSkinButton& b) {
  CaptionStyle style;
  style.alignment = b.alignment;
  style.multiLine = b.multiLine;
  style.fitToCaption = b.fitToCaption;
  for (int i = 0; i < 4; ++i) {
    style.fonts[i] = b.fonts[i];
    // kNoColour makes SetCaptionStyle keep the control's own colours, so only layout and sizes
    // travel.
    style.fonts[i].colour = kNoColour;
  }
  return style;
}

std::unique_ptr<TSkin> TSkin::Create(const std::filesystem::path& skinFolder,
                                     const std::string& fileName, SkinServices services,
                                     ClickHandler onClick, int imageLeft, int imageTop) {
  // A host and a text renderer are required; the pump may be null, in which case pictures are let
  // go at once instead of on a timer.
  if (!services.host || !services.text) return nullptr;
  auto data = LoadSkinData(skinFolder, fileName, false);
  if (!data) return nullptr;
  return std::unique_ptr<TSkin>(
      new TSkin(std::move(*data), std::move(services), std::move(onClick), imageLeft, imageTop));
}

TSkin::TSkin(SkinData data, SkinServices services, ClickHandler onClick, int imageLeft,
             int imageTop)
    : data_(std::move(data)),
      onClick_(std::move(onClick)),
      host_(std::move(services.host)),
      text_(services.text),
      pump_(services.pump),
      imageLeft_(imageLeft),
      imageTop_(imageTop) {
  font_.family = services.fontName;
  font_.charset = services.charset;
  // centreColours is read at the same index, so it needs an entry for each definition.
  for (std::size_t i = 0; i < data_.buttons.size(); ++i) {
    const ButtonDefinition& def = data_.buttons[i];
    auto b = std::make_unique<TSkinButton>();
    b->name = def.name;
    b->tag = def.tag;
    b->oneShot = def.oneShot;
    b->skinRect = b->main.rect = def.rect;
    b->textArea = def.textArea;
    b->slant = {def.slantX, def.slantY};
    b->spinParts.fill(SkinPart{def.rect});
    b->sliderThumb.rect = b->sliderTrack.rect = def.rect;
    b->backgroundColour = data_.centreColours[i];
    // Captions default to the complement of the control's background so that they stand out, at
    // size 8, style 0.
    b->contrastColour = Complement(b->backgroundColour);
    for (FontRecord& f : b->fonts) f = {8, 0, b->contrastColour};
    buttons_.push_back(std::move(b));
  }
  data_.buttons.clear();  // the controls hold the geometry now
  size_ = data_.normalSize;
  normal_ = SkinPicture::Apart(data_.normalFile);
  for (std::size_t i = 0; i < states_.size(); ++i)
    states_[i] = SkinPicture(data_.stateFiles[i]);
  // The image control is placed before anything is drawn or shown.
  host_->PlaceImage(imageLeft_, imageTop_, size_.width, size_.height);
  if (services.outOfSight) {
    // "Normal" is decoded, and the composite drawn, when the skin comes in sight.
    sight_ = Sight::kOutOfSight;
    composePending_ = true;
    return;
  }
  const Bitmap* normal = normal_.Get();
  // If "Normal" cannot be decoded, the composite starts from an empty bitmap.
  composite_ = SkinPicture(normal ? *normal : Bitmap());
  host_->ShowComposite(*composite_.Get());
}

TSkin::~TSkin() {
  StopHoverTimer();
  // The release timer is stopped so its callback cannot run on a destroyed skin.
  if (releaseTimer_ && pump_) pump_->StopTimer(releaseTimer_);
  *alive_ = false;
  host_->SkinDestroyed();
}

void TSkin::ApplyWindowShape(const Rect& reference, bool centre, Colour key) {
  // With an empty reference, the owner stays where it is and only the region is set.
  if (!reference.Empty()) {
    int w = size_.width, h = size_.height;
    int x = reference.left, y = reference.top;
    if (centre) {
      // Example: a reference at (100,100) of 400×300 and a 200×100 skin give x = 100+(400−200)/2 =
      // 200 and y = 100+(300−100)/2 = 200.
      x += (reference.Width() - w) / 2;
      y += (reference.Height() - h) / 2;
    }
    Size screen = host_->ScreenSize();
    // The window is kept on the screen; if it is wider than the screen, min gives a negative value
    // and max pins it to 0.
    x = std::max(0, std::min(x, screen.width - w));
    y = std::max(0, std::min(y, screen.height - h));
    host_->PlaceOwner(Rect::FromSize(x, y, w, h));
  }
  host_->SetWindowRegion(LoadMaskRegion(data_.maskPath, key));
}

void TSkin::SetSkinFont(const std::string& fontName, int charset, bool redraw) {
  // The character set travels with the font, but glyphs are chosen by the text's own script, so
  // only a new family changes what is drawn: a language change between tables of one family
  // (English, French, German) redraws nothing here; its new captions redraw themselves.
  font_.charset = charset;
  // An empty name or the same family stores only the character set.
  if (fontName.empty() || fontName == font_.family) return;
  // Captions drawn before keep the font they were drawn in.
  if (!redraw) KeepComposite();
  font_.family = fontName;
  if (redraw) {
    for (auto& b : buttons_) Redraw(*b);
    Flush(false);
  }
}

TSkinButton* TSkin::FindButton(std::string_view name) {
  // The first control of a name wins, so later controls of the same name cannot be reached by
  // name.
  for (auto& b : buttons_)
    if (b->name == name) return b.get();
  return nullptr;
}

void TSkin::MakeToggle(Names names, int group) {
  // Names no control bears are skipped without effect.
  for (std::string_view name : names)
    if (TSkinButton* b = FindButton(name)) {
      b->kind = ButtonKind::kToggle;
      b->toggleGroup = group;
    }
}

void TSkin::SetCaption(std::string_view name, std::u16string_view caption) {
  if (TSkinButton* b = FindButton(name)) ApplyCaption(*b, caption);
}

void TSkin::SetCaptionStyle(std::string_view name, std::u16string_view caption,
                            const CaptionStyle& style) {
  SetCaptionStyle(FindButton(name), caption, style);
}

void TSkin::SetWrappedCaption(std::string_view name, std::u16string_view caption) {
  TSkinButton* b = FindButton(name);
  if (!b) return;
  CaptionStyle style = CaptionStyle::Of(*b);
  style.multiLine = true;
  SetCaptionStyle(b, caption, style);
}

void TSkin::SetCaptionStyle(TSkinButton* b, std::u16string_view caption,
                            const CaptionStyle& style) {
  if (!b) return;
  // An empty text area in the style keeps the control's area.
  if (!style.textArea.Empty()) b->textArea = style.textArea;
  b->multiLine = style.multiLine;
  b->alignment = style.alignment;
  for (int i = 0; i < 4; ++i) {
    b->fonts[i].size = style.fonts[i].size;
    b->fonts[i].style = style.fonts[i].style;
    // Size and style are always taken, but a colour is taken only when it is not kNoColour.
    if (style.fonts[i].colour != kNoColour) b->fonts[i].colour = style.fonts[i].colour;
  }
  // A style can disable a control but never enables one.
  if (style.disable) b->enabled = false;
  b->fitToCaption = style.fitToCaption;
  ApplyCaption(*b, caption);
}

void TSkin::SetHint(std::string_view name, std::u16string_view hint, bool enabled,
                    bool usesCaption) {
  if (TSkinButton* b = FindButton(name)) {
    b->hintText = hint;
    b->hintEnabled = enabled;
    b->hintUsesCaption = usesCaption;
  }
}

void TSkin::SetTextColor(std::string_view name, Colour colour, bool redraw) {
  TSkinButton* b = FindButton(name);
  if (!b) return;
  b->contrastColour = colour;
  // The contrast colour and all four state colours change together, so later captions use the new
  // colour too.
  for (FontRecord& f : b->fonts) f.colour = colour;
  if (redraw) {
    Redraw(*b);
    Flush(false);
  }
}

void TSkin::SetEnabled(Names names, bool enabled) {
  for (std::string_view name : names) {
    TSkinButton* b = FindButton(name);
    // Controls whose effective state already matches are skipped, with no redraw or flush.
    if (!b || b->EffectivelyEnabled() == enabled) continue;
    b->enabled = enabled;
    Redraw(*b);
    // Each changed control is flushed on its own.
    Flush(false);
  }
}

void TSkin::SetVisible(Names names, bool visible) {
  for (std::string_view name : names) {
    TSkinButton* b = FindButton(name);
    if (!b || b->visible == visible) continue;
    // A drawn control hidden keeps its last drawing in the composite.
    if (!visible && !b->drawWhenHidden &&
        std::find(drawOrder_.begin(), drawOrder_.end(), b) != drawOrder_.end())
      KeepComposite();
    b->visible = visible;
    Redraw(*b);
    Flush(false);
  }
}

void TSkin::SetDrawWhenHidden(std::string_view name, bool flag) {
  if (TSkinButton* b = FindButton(name)) b->drawWhenHidden = flag;
}

void TSkin::CheckButton(TSkinButton& b, bool checked) {
  b.checked = checked;
  Redraw(b);
  // Group −1 means the toggle belongs to no group, so other controls stay as they are.
  if (b.kind != ButtonKind::kToggle || b.toggleGroup == -1) return;
  // Every other checked toggle of the same group is unchecked and redrawn; the caller flushes.
  for (auto& other : buttons_)
    if (other.get() != &b && other->checked && other->kind == ButtonKind::kToggle &&
        other->toggleGroup == b.toggleGroup) {
      other->checked = false;
      Redraw(*other);
    }
}

void TSkin::SetChecked(Names names, bool checked) {
  for (std::string_view name : names) {
    TSkinButton* b = FindButton(name);
    if (!b || b->checked == checked) continue;
    CheckButton(*b, checked);
    Flush(false);
  }
}

bool TSkin::IsChecked(std::string_view name) {
  TSkinButton* b = FindButton(name);
  return b && b->checked;
}

void TSkin::ReplaceButtonImages(std::string_view name, const std::filesystem::path& folder,
                                const std::string& normal, const std::string& over,
                                const std::string& down, const std::string& disable,
                                bool wholeWindow) {
  TSkinButton* b = FindButton(name);
  if (!b) return;
  // The replaced area is the control's main rectangle in skin pixels.
  Replacement r{b->name, b->main.rect, folder, {normal, over, down, disable}, wholeWindow};
  // The composite was begun from "Normal" as it was: the control's drawing below covers the
  // replaced area only when it draws its whole upright rectangle.
  const bool covered = (b->visible || b->drawWhenHidden) && b->slant.x == 0 &&
                       b->skinRect.Intersect(r.area) == r.area;
  // KeepComposite draws any pending composite and clears fromScratch_, so from then on an
  // out-of-sight drop keeps the composite packed instead of redrawing it from the changed
  // "Normal".
  if (!covered) KeepComposite();
  // The skin's own pictures are patched at scale 1.
  ApplyReplacement(r, {&normal_, &states_[kStateOver], &states_[kStateDown],
                       &states_[kStateDisable]}, 1);
  // The screen's pictures are patched at their own ratio; a layer built later gets every stored
  // replacement from BuildScreenLayer.
  if (screen_)
    ApplyReplacement(r, {&screen_->normal, &screen_->states[kStateOver],
                         &screen_->states[kStateDown], &screen_->states[kStateDisable]},
                     screen_->scale);
  // The latest replacement of a control covers the earlier ones.
  std::erase_if(replacements_, [&](const Replacement& old) { return old.control == r.control; });
  replacements_.push_back(std::move(r));
  Redraw(*b);
  Flush(false);
}

// The pictures take the files as patches: a state picture is read with them when a drawing first
// needs it, not now, and read again from its files after it was let go.
void TSkin::ApplyReplacement(const Replacement& r, std::array<SkinPicture*, 4> targets,
                             double scale) {
  // `from` selects where a file is read: whole-window files are read at the control's device
  // position, other files from (0,0).
  const Rect area = DeviceRect(r.area, scale);
  const Point from = r.wholeWindow ? Point{area.left, area.top} : Point{0, 0};
  auto patch = [&](std::size_t target, const std::string& file) {
    // An empty file name patches nothing and reports false.
    return !file.empty() && targets[target]->Patch(r.control, r.folder / file, area, from);
  };
  for (std::size_t i = 0; i < targets.size(); ++i)
    // A missing "Disable" file takes "Normal".
    if (!patch(i, r.files[i]) && i == kDisableFile) patch(i, r.files[0]);
}

void TSkin::SetOverlayImages(std::string_view name, const std::filesystem::path& folder,
                             const std::string& normal, const std::string& over,
                             const std::string& down, const Rect& rect) {
  TSkinButton* b = FindButton(name);
  if (!b) return;
  // Old overlays are removed first, so a failed load leaves the control with none.
  b->overlays.reset();
  b->overlayRect = {};
  std::array<SkinPicture, 3> pictures;
  const std::string* files[3] = {&normal, &over, &down};
  for (int i = 0; i < 3; ++i) {
    // Any empty name or unreadable file returns here, leaving the control without overlays.
    if (files[i]->empty()) return;
    // Looked at now to know that it loads (all three or none); decoded when first drawn, and
    // shared with every other picture of the same file.
    if (!SamplePicture(folder / *files[i], {})) return;
    pictures[i] = SkinPicture(folder / *files[i]);
  }
  b->overlays = std::move(pictures);
  b->overlayRect = rect;
  ReleaseLater();
  // One source is kept per control, and its screen copy is dropped so that ScreenOverlays rebuilds
  // it at the screen's ratio.
  std::erase_if(overlaySources_, [&](const auto& o) { return o.first == b; });
  overlaySources_.push_back({b, OverlaySource{folder, {normal, over, down}}});
  if (screen_) std::erase_if(screen_->overlays, [&](const auto& o) { return o.first == b; });
}

// Screen-resolution overlays are built from the recorded source the first time a drawing asks for
// them, then reused.
std::array<SkinPicture, 3>* TSkin::ScreenOverlays(const TSkinButton& b) {
  if (!screen_) return nullptr;
  for (auto& [button, overlays] : screen_->overlays)
    if (button == &b) return &overlays;
  const OverlaySource* source = nullptr;
  for (const auto& [button, s] : overlaySources_)
    if (button == &b) source = &s;
  if (!source) return nullptr;
  std::array<SkinPicture, 3> pictures;
  for (int i = 0; i < 3; ++i)
    pictures[i] = SkinPicture(source->folder / source->files[i], screen_->scale);
  screen_->overlays.emplace_back(&b, std::move(pictures));
  return &screen_->overlays.back().second;
}

// Both controls must exist; the companion's skin rectangle becomes the hit area linked to this
// control.
void TSkin::LinkCompanion(std::string_view name, std::string_view companion, bool clickable,
                          bool companionVisible) {
  TSkinButton* b = FindButton(name);
  TSkinButton* c = FindButton(companion);
  if (!b || !c) return;
  b->companionRect = c->skinRect;
  b->companionName = c->name;
  b->companionClickable = clickable;
  // SetVisible redraws and flushes the companion when its visibility changes.
  SetVisible(companion, companionVisible);
}

void TSkin::FireClick(std::string_view name) {
  TSkinButton* b = FindButton(name);
  // The handler runs only when both the control and a handler exist.
  if (b && onClick_) onClick_(*this, *b);
}

bool TSkin::IsAnyActive() const {
  return std::any_of(buttons_.begin(), buttons_.end(), [](auto& b) { return b->IsActive(); });
}

bool TSkin::IsActive(std::string_view name) {
  TSkinButton* b = FindButton(name);
  return b && b->IsActive();
}

void TSkin::RedrawAll() {
  for (auto& b : buttons_) Redraw(*b);
  Flush(true);
}

void TSkin::Flush(bool force) {
  // While the composite is pending, nothing is shown here; Compose shows it once it is drawn.
  if (composePending_) force = dirty_ = false;  // shown when drawn (Compose)
  // A forced flush shows the composite even when no control changed.
  if (dirty_ || force) host_->ShowComposite(ScreenComposite());
  dirty_ = false;
}

const Bitmap& TSkin::Composite() {
  static const Bitmap none;
  Compose();
  // At a ratio other than 1, the skin-pixel composite is redrawn from "Normal" and a replay only
  // when asked for.
  if (ownStale_) RenderOwnComposite();
  const Bitmap* c = composite_.Get();
  ReleaseLater();
  return c ? *c : none;
}

const Bitmap& TSkin::ScreenComposite() {
  static const Bitmap none;
  // At ratio 1, the shown composite is the skin-pixel one.
  if (!screen_) return Composite();
  Compose();
  const Bitmap* c = screen_->composite.Get();
  ReleaseLater();
  return c ? *c : none;
}

Colour TSkin::ShownPixel(int x, int y) {
  // The skin-pixel point becomes a device rectangle at the current ratio, and its top-left pixel
  // is read.
  const Rect at = DeviceRect({x, y, x + 1, y + 1}, scale_);
  return ScreenComposite().Pixel(at.left, at.top);
}

// drawingOwn_ forces 1, so RenderOwnComposite draws in skin pixels even while a screen layer
// exists.
double TSkin::DrawScale() const { return screen_ && !drawingOwn_ ? screen_->scale : 1; }

const Bitmap& TSkin::Base() {
  if (!screen_ || drawingOwn_) return Normal();
  static const Bitmap none;
  const Bitmap* n = screen_->normal.Get();
  ReleaseLater();
  return n ? *n : none;
}

const Bitmap* TSkin::StateOf(StateIndex state) {
  if (!screen_ || drawingOwn_) return State(state);
  ReleaseLater();
  return screen_->states[std::size_t(state)].Get();
}

void TSkin::SetScale(double scale) {
  // !(scale > 0) rejects zero, negative values and NaN.
  if (!(scale > 0) || scale == scale_) return;
  scale_ = scale;
  screen_.reset();
  if (scale != 1) {
    BuildScreenLayer();
    // The skin-pixel pictures are drawn again from their files when someone asks for them.
    ownStale_ = !composePending_;
    composite_ = SkinPicture();
    normal_.Release();
    for (SkinPicture& p : states_) p.Release();
  } else if (ownStale_) {
    RenderOwnComposite();
  }
  Flush(true);
}

void TSkin::BuildScreenLayer() {
  auto layer = std::make_unique<ScreenLayer>();
  layer->scale = scale_;
  layer->normal = SkinPicture(data_.normalFile, scale_);
  for (std::size_t i = 0; i < states_.size(); ++i)
    layer->states[i] = SkinPicture(data_.stateFiles[i], scale_);
  for (int i = 0; i < kArrowCount; ++i) {
    if (!data_.arrows[i]) continue;  // the skin draws no thumb without its 1x arrow
    layer->arrows[i] = LoadPictureAt(data_.arrowFiles[i], scale_, Resample::kNearest);
    // Each scaled arrow gets its own key colour.
    if (layer->arrows[i]) layer->arrowKeys[i] = ArrowKeyColour(*layer->arrows[i], i);
  }
  // Stored replacements are reapplied so the new pictures match the skin's own.
  for (const Replacement& r : replacements_)
    ApplyReplacement(r, {&layer->normal, &layer->states[kStateOver], &layer->states[kStateDown],
                         &layer->states[kStateDisable]}, scale_);
  screen_ = std::move(layer);
  if (composePending_) return;  // drawn when needed
  const Bitmap* normal = screen_->normal.Get();
  // The screen composite starts from the scaled "Normal", and every control is drawn over it in
  // draw order.
  screen_->composite = SkinPicture(normal ? *normal : Bitmap());
  Replay();
}

void TSkin::RenderOwnComposite() {
  ownStale_ = false;
  // While drawingOwn_ is set, Canvas, Base, StateOf and DrawScale use the skin-pixel pictures.
  drawingOwn_ = true;
  composite_ = SkinPicture(Normal());
  Replay();
  drawingOwn_ = false;
}

void TSkin::Replay() {
  replaying_ = true;
  for (TSkinButton* b : drawOrder_) Redraw(*b);
  replaying_ = false;
}

const Bitmap& TSkin::Normal() {
  static const Bitmap none;
  const Bitmap* n = normal_.Get();
  ReleaseLater();
  return n ? *n : none;
}

const Bitmap* TSkin::State(StateIndex state) {
  ReleaseLater();
  return states_[std::size_t(state)].Get();
}

Bitmap& TSkin::Canvas() {
  static Bitmap none;
  Compose();
  Bitmap* c = screen_ && !drawingOwn_ ? screen_->composite.Change() : composite_.Change();
  ReleaseLater();
  return c ? *c : none;
}

void TSkin::SetSight(Sight sight) {
  sight_ = sight;
  // A pending release is cancelled; the ReleaseLater call at the end restarts it with the new
  // sight's delay.
  if (releaseTimer_) {
    pump_->StopTimer(releaseTimer_);
    releaseTimer_ = 0;
  }
  // Coming in sight draws a pending composite at once.
  if (sight == Sight::kInSight) Compose();
  // Only a composite that can be redrawn from scratch is discarded; otherwise it stays.
  if (sight == Sight::kOutOfSight && fromScratch_) DropComposite();
  // Without a pump there is no timer, so pictures go at once.
  if (sight != Sight::kInSight && !pump_) ReleasePictures(sight == Sight::kOutOfSight);
  ReleaseLater();
}

// Pictures taken back are let go again a moment after the last use: a burst of drawing
// (start-up sets up the hidden main window step by step, hovering, switching pages) decodes them
// once. In sight only the state and overlay pictures go, which only a control's next drawing
// reads; the composite and "Normal" stay.
void TSkin::ReleaseLater() {
  if (!pump_) return;
  // Each use restarts the timer. Example: in sight, the states and overlays go 1000 ms after the
  // last read.
  if (releaseTimer_) pump_->StopTimer(releaseTimer_);
  releaseTimer_ = pump_->StartTimer(
      sight_ == Sight::kInSight    ? kIdleStatesDelayMs
      : sight_ == Sight::kCovered ? kCoveredDelayMs
                                  : kReleaseDelayMs,
      [this] {
        releaseTimer_ = 0;
        // In sight, only states and overlays go; covered, the composite stays; out of sight, it is
        // dropped too.
        if (sight_ == Sight::kInSight)
          ReleaseStates();
        else
          ReleasePictures(sight_ == Sight::kOutOfSight);
      },
      false);
}

void TSkin::DropComposite() {
  // A composite that drawing from scratch could not reproduce is only released and kept packed,
  // not discarded.
  if (!fromScratch_) {
    composite_.Release();
    if (screen_) screen_->composite.Release();
    return;
  }
  // Otherwise it is discarded and marked pending; Compose rebuilds it from "Normal" and a replay.
  composePending_ = true;
  ownStale_ = false;
  composite_ = SkinPicture();
  if (screen_) screen_->composite = SkinPicture();
}

bool TSkin::KeepsComposite() const {
  // A composite counts as kept whether it is decoded or packed.
  auto kept = [](const SkinPicture& p) { return p.Held() || p.Packed(); };
  return kept(composite_) || (screen_ && kept(screen_->composite));
}

void TSkin::Compose() {
  // Only a composite discarded by DropComposite is drawn here.
  if (!composePending_) return;
  composePending_ = false;
  if (screen_) {
    const Bitmap* normal = screen_->normal.Get();
    screen_->composite = SkinPicture(normal ? *normal : Bitmap());
    ownStale_ = true;  // the skin-pixel one is drawn when asked for
  } else {
    composite_ = SkinPicture(Normal());
  }
  Replay();
  // The composite is shown right below, so nothing is left to flush.
  dirty_ = false;
  host_->ShowComposite(ScreenComposite());
}

void TSkin::KeepComposite() {
  Compose();
  // Once cleared, fromScratch_ stays false for the rest of the skin's life.
  fromScratch_ = false;
}

void TSkin::ReleasePictures(bool composite) {
  // The composite is dropped only when asked; covered skins keep it.
  if (composite) DropComposite();
  normal_.Release();
  if (screen_) screen_->normal.Release();
  ReleaseStates();
}

void TSkin::ReleaseStates() {
  for (SkinPicture& p : states_) p.Release();
  for (auto& b : buttons_)
    if (b->overlays)
      for (SkinPicture& p : *b->overlays) p.Release();
  if (screen_) {
    for (SkinPicture& p : screen_->states) p.Release();
    for (auto& [button, overlays] : screen_->overlays)
      for (SkinPicture& p : overlays) p.Release();
  }
  // Small freed pictures lie in the middle of the heap (large ones went back already).
  heap::ReturnFreePages();
}

// A pass at (0,0) with the button up and the owner inactive clears hover and press states.
void TSkin::ResetHover() { MousePass(0, 0, false, false); }

void TSkin::SetDraggable(bool draggable) {
  draggable_ = draggable;
  // Any change of draggability ends a drag in progress.
  dragging_ = false;
}

}  // namespace skin
