#pragma once
// A skin turns a skin file into a live, owner-drawn surface: state pictures, a composite picture
// shown by the host's image control, and the ordered list of controls with their hover, pressed
// and checked states. The owner gives controls their roles by name (names no control bears are
// ignored, so a skin may leave controls out) and receives clicks through one handler.
//
// A skin out of sight lets its pictures go a moment later (see SetSight) and takes them back,
// pixel for pixel, when it draws or is painted again.
//
// Everything runs on the UI thread. A click handler may run a nested wait; re-entrance is held
// off by the one-shot block, suppress-press after a release click, and the process-wide
// click-running counter.
#include <array>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pump.h"
#include "skin/skin_button.h"
#include "skin/skin_file.h"
#include "skin/skin_host.h"
#include "skin/picture_scale.h"
#include "skin/skin_picture.h"
#include "skin/text_renderer.h"

namespace skin {

class TSkin;
using ClickHandler = std::function<void(TSkin& skin, TSkinButton& button)>;
using Names = std::initializer_list<std::string_view>;

// What a skin works with besides its files.
struct SkinServices {
  std::shared_ptr<SkinHost> host;
  TextRenderer* text = nullptr;    // outlives the skin
  platform::Pump* pump = nullptr;  // runs the hover-leave timer; outlives the skin
  std::string fontName;            // the main window's font
  int charset = 1;
  // Starts out of sight: nothing is decoded or drawn until the skin comes in sight.
  bool outOfSight = false;
};

// Caption layout and fonts for SetCaptionStyle. A font colour of kNoColour keeps the colour the
// control has; an empty text area keeps the area.
struct CaptionStyle {
  int alignment = 0;
  std::array<FontRecord, 4> fonts;
  bool disable = false;  // only ever disables
  bool multiLine = false;
  bool fitToCaption = false;
  Rect textArea;

  // One record for all four states.
  static CaptionStyle WithFont(const FontRecord& font);
  // Normal, hover and pressed; the disabled state as normal.
  static CaptionStyle WithFonts(const FontRecord& normal, const FontRecord& hover,
                                const FontRecord& pressed);
  // The control's own layout and fonts (colours kept), to change one thing of them.
  static CaptionStyle Of(const TSkinButton& b);
};

class TSkin {
 public:
  // Loads the skin and shows its composite at (imageLeft, imageTop). Nothing when the ini file
  // or its "Normal" picture is missing.
  static std::unique_ptr<TSkin> Create(const std::filesystem::path& skinFolder,
                                       const std::string& fileName, SkinServices services,
                                       ClickHandler onClick, int imageLeft = 0, int imageTop = 0);
  ~TSkin();
  TSkin(const TSkin&) = delete;
  TSkin& operator=(const TSkin&) = delete;

  // Places the owner (at the reference's top-left, or centred in it, kept on the screen) when the
  // reference is not empty, then sets the window region from the mask.
  void ApplyWindowShape(const Rect& reference, bool centre, Colour key);
  void SetSkinFont(const std::string& fontName, int charset, bool redraw);

  TSkinButton* FindButton(std::string_view name);
  void MakeToggle(Names names, int group);
  void MakeToggle(std::string_view name, int group) { MakeToggle({name}, group); }
  void SetCaption(std::string_view name, std::u16string_view caption);
  void SetCaptionStyle(std::string_view name, std::u16string_view caption, const CaptionStyle& style);
  void SetCaptionStyle(TSkinButton* button, std::u16string_view caption, const CaptionStyle& style);
  // The caption word-wrapped in the control's own fonts and alignment, for texts that take two
  // lines in some languages.
  void SetWrappedCaption(std::string_view name, std::u16string_view caption);
  void SetHint(std::string_view name, std::u16string_view hint, bool enabled, bool usesCaption);
  void SetTextColor(std::string_view name, Colour colour, bool redraw);
  void SetEnabled(Names names, bool enabled);
  void SetEnabled(std::string_view name, bool enabled) { SetEnabled({name}, enabled); }
  void SetVisible(Names names, bool visible);
  void SetVisible(std::string_view name, bool visible) { SetVisible({name}, visible); }
  void SetDrawWhenHidden(std::string_view name, bool flag);
  void SetChecked(Names names, bool checked);
  void SetChecked(std::string_view name, bool checked) { SetChecked({name}, checked); }
  bool IsChecked(std::string_view name);
  // Overwrites the control's area in the state pictures from separate files; whole-window files
  // are read at the control's coordinates, others from their top-left corner.
  void ReplaceButtonImages(std::string_view name, const std::filesystem::path& folder,
                           const std::string& normal, const std::string& over,
                           const std::string& down, const std::string& disable, bool wholeWindow);
  // Pictures drawn over the control's `rect` from their top-left corner in its normal, hover and
  // pressed state (all three or none). Read from their files, shared with every other control
  // that names the same file, and let go with the skin's other pictures.
  void SetOverlayImages(std::string_view name, const std::filesystem::path& folder,
                        const std::string& normal, const std::string& over,
                        const std::string& down, const Rect& rect);
  void LinkCompanion(std::string_view name, std::string_view companion, bool clickable,
                     bool companionVisible);
  void FireClick(std::string_view name);
  bool IsAnyActive() const;
  bool IsActive(std::string_view name);
  void RedrawAll();
  void Flush(bool force);
  void ResetHover();
  void BringImageToFront() { host_->BringImageToFront(); }
  void SetDraggable(bool draggable);
  static bool IsClickRunning() { return clickRunning_ > 0; }

  // Value controls.
  void MakeSwatch(std::string_view name, bool whitening);
  void SetSwatchColor(std::string_view name, Colour colour, bool flush);
  void SetSwatchRainbow(std::string_view name, bool rainbow);
  void MakeSpin(std::string_view name, int minimum, int maximum, int value, bool showsValue,
                std::u16string_view caption);
  void SetSpinValue(std::string_view name, int value, std::u16string_view caption);
  void MakeSlider(std::string_view name, int minimum, int maximum, int position, bool reverse,
                  bool hasThumb, bool thumbSide, const Rect& marker);
  void SetSliderPosition(std::string_view name, int position);
  void MakePercentBar(std::string_view name, int minimum, int maximum, int value, int threshold,
                      bool showsText, bool reverse);
  void SetPercentRange(std::string_view name, int minimum, int maximum, int value);
  void SetPercentValue(std::string_view name, int value);

  // One mouse sample of the image control, in image coordinates: the primary button's live state
  // and whether the owner is the foreground window.
  void MousePass(int x, int y, bool buttonDown, bool active);
  // The hover-leave timer's tick (public for hosts that run their own timer).
  void HoverLeaveTick();

  // The composite and "Normal" in skin pixels, taken back first when they were let go (and the
  // composite brought up to date first when the screen is drawn at another ratio).
  const Bitmap& Composite();
  const Bitmap& Normal();
  // A state picture, decoded when first needed; nothing when the skin has none.
  const Bitmap* State(StateIndex state);
  // Where the skin is: in sight; covered (a page behind the one shown, in a window on the
  // screen), when it lets go what it can take back quickly (its "Normal", state and overlay
  // pictures) kCoveredDelayMs later, keeping the composite to show at once, so that pages
  // switched back and forth stay quick; or out of sight (its window hidden), when it lets every
  // picture go kReleaseDelayMs later. Either happens again that long after anything drew
  // meanwhile, and the memory goes back to the system. In sight, the state and overlay pictures
  // go once no drawing read a picture for kIdleStatesDelayMs. Pictures come back as drawing or
  // painting needs them.
  //
  // Out of sight, the composite goes at once and nothing is drawn: controls only note that they
  // changed, and the composite is drawn from "Normal" and every control, in the order they were
  // last drawn, when it is next needed (in sight, painted or asked for). A page made out of
  // sight is so drawn only when first shown. A control hidden after it was drawn leaves its
  // last drawing in the composite, which drawing from scratch would not show: from then on the
  // composite is drawn as things happen and kept packed while out of sight.
  enum class Sight { kInSight, kCovered, kOutOfSight };
  void SetSight(Sight sight);
  Sight CurrentSight() const { return sight_; }
  // Lets the pictures go now: all of them, or those files give back (changed ones are kept
  // packed).
  void ReleasePictures(bool composite);
  // Lets the state and overlay pictures go now; in sight this happens once no drawing read a
  // picture for kIdleStatesDelayMs, "Normal" and the composite staying.
  void ReleaseStates();
  // Whether the skin keeps a composite, decoded or packed (none while it waits to be drawn).
  bool KeepsComposite() const;
  static constexpr int kReleaseDelayMs = 250;
  static constexpr int kCoveredDelayMs = 10000;
  static constexpr int kIdleStatesDelayMs = 1000;
  // Skin pictures held decoded in this process, all skins together.
  static long HeldPictures() { return SkinPicture::HeldCount(); }
  // Device pixels per skin pixel of the screen the skin is shown on (Qt's device-pixel ratio:
  // 1.25, 1.5, 2...). At a ratio other than 1 what is shown is drawn from pictures of that
  // resolution (the skin set's 2x files, or its own pictures resampled) into a composite of its
  // own, with captions at the device resolution; controls, hit areas and the mask stay in skin
  // pixels. A new ratio redraws the shown composite for it.
  void SetScale(double scale);
  double Scale() const { return scale_; }
  // What the host shows: the composite at the screen's ratio (the skin-pixel one at 1).
  const Bitmap& ScreenComposite();
  // The shown colour at a point in skin pixels.
  Colour ShownPixel(int x, int y);
  // The window's size in skin pixels.
  Size SkinSize() const { return size_; }
  const std::vector<std::unique_ptr<TSkinButton>>& Buttons() const { return buttons_; }
  int ImageLeft() const { return imageLeft_; }
  int ImageTop() const { return imageTop_; }
  const TextFont& Font() const { return font_; }
  bool Dragging() const { return dragging_; }
  TSkinButton* Captured() const { return captured_; }
  SkinHost& Host() { return *host_; }
  // Controls drawn into the composite since creation (shows that a pass redraws only changes).
  std::uint64_t RedrawCount() const { return redrawCount_; }

 private:
  TSkin(SkinData data, SkinServices services, ClickHandler onClick, int imageLeft, int imageTop);

  // Pictures. Drawing goes to the screen's pictures when the screen has a ratio of its own, else
  // (or while the skin-pixel composite is brought up to date) to the skin's own.
  Bitmap& Canvas();  // the composite, to draw into
  const Bitmap& Base();  // "Normal"
  const Bitmap* StateOf(StateIndex state);
  double DrawScale() const;
  Rect Px(const Rect& r) const { return DeviceRect(r, DrawScale()); }
  void ReleaseLater();
  // Out of sight: lets the composite go, to be drawn from scratch when next needed, unless it
  // holds what drawing from scratch would not show.
  void DropComposite();
  // Draws the composite let go by DropComposite, and shows it.
  void Compose();
  // A change after which the composite could not be drawn from scratch as it stands: drawn
  // now when it was let go, and kept from then on.
  void KeepComposite();
  void BuildScreenLayer();
  void RenderOwnComposite();
  // Draws every control again, in the order they were last drawn, on the composite being drawn.
  void Replay();

  // Drawing.
  void Redraw(TSkinButton& b);
  const Bitmap* PictureFor(const TSkinButton& b, const SkinPart& part);
  const Bitmap* StatePicture(const TSkinButton& b);  // Normal, Over or Down by state
  static int FontStateOf(const TSkinButton& b);
  static int OverlayStateOf(const TSkinButton& b);
  void CopyArea(const Bitmap& from, const TSkinButton& b);
  void DrawCaption(TSkinButton& b, const FontRecord& record);
  void DrawSwatch(const TSkinButton& b);
  void DrawSlider(const TSkinButton& b);
  void DrawPercentBar(const TSkinButton& b);
  TextFont FontOf(const FontRecord& record) const;

  // Caption layout.
  void ApplyCaption(TSkinButton& b, std::u16string_view caption);

  // Mouse pass.
  bool ControlPass(TSkinButton& b, int x, int y, bool down, bool active);
  bool UpdatePart(TSkinButton& b, PartId id, SkinPart& part, int x, int y, bool down, bool active);
  bool HitTest(const TSkinButton& b, PartId id, const SkinPart& part, int x, int y) const;
  void HandleHint(TSkinButton& b);
  void UpdateCursor();
  void DispatchClicks(int x, int y, bool down, bool active);
  bool ClickIsDue(TSkinButton& b, int x, int y, bool down, bool active);
  void RestartHoverTimer();
  void StopHoverTimer();

  // Value controls.
  void CheckButton(TSkinButton& b, bool checked);
  void ApplySpinValue(TSkinButton& b, int value, std::u16string_view caption);
  void ApplySliderPosition(TSkinButton& b, int position);
  void PositionThumb(TSkinButton& b);
  std::optional<int> PointerToPosition(const TSkinButton& b, int x, int y) const;
  void DragThumb(TSkinButton& b, int x, int y);
  Size ThumbSize(const TSkinButton& b) const;
  void ApplyPercentRange(TSkinButton& b, int minimum, int maximum, int value);

  SkinData data_;  // the slider arrows, the mask's path

  // Pictures replaced by files for a control (ReplaceButtonImages), kept to apply to the screen's
  // pictures as well, and the files of overlays.
  struct Replacement {
    std::string control;
    Rect area;
    std::filesystem::path folder;
    std::array<std::string, 4> files;
    bool wholeWindow = false;
  };
  static constexpr std::size_t kDisableFile = 3;  // files: normal, over, down, disable
  void ApplyReplacement(const Replacement& r, std::array<SkinPicture*, 4> targets, double scale);
  std::vector<Replacement> replacements_;
  struct OverlaySource {
    std::filesystem::path folder;
    std::array<std::string, 3> files;
  };
  std::vector<std::pair<const TSkinButton*, OverlaySource>> overlaySources_;
  std::array<SkinPicture, 3>* ScreenOverlays(const TSkinButton& b);

  // The pictures the screen is drawn from at a ratio other than 1.
  struct ScreenLayer {
    double scale = 1;
    SkinPicture normal;
    std::array<SkinPicture, kStateCount> states;
    SkinPicture composite;
    std::array<std::optional<Bitmap>, kArrowCount> arrows;
    std::array<std::optional<Colour>, kArrowCount> arrowKeys;
    std::vector<std::pair<const TSkinButton*, std::array<SkinPicture, 3>>> overlays;
  };
  std::unique_ptr<ScreenLayer> screen_;
  double scale_ = 1;
  bool ownStale_ = false;    // the skin-pixel composite misses what the screen's was drawn with
  bool drawingOwn_ = false;  // bringing the skin-pixel composite up to date
  bool replaying_ = false;
  bool composePending_ = false;  // the composite was let go (DropComposite)
  bool fromScratch_ = true;      // drawing from scratch gives the composite as it stands
  std::vector<TSkinButton*> drawOrder_;  // controls by their last drawing, oldest first

  SkinPicture normal_;
  std::array<SkinPicture, kStateCount> states_;
  SkinPicture composite_;
  Size size_;
  Sight sight_ = Sight::kInSight;
  platform::Pump::TimerId releaseTimer_ = 0;
  ClickHandler onClick_;
  std::shared_ptr<SkinHost> host_;
  TextRenderer* text_;
  platform::Pump* pump_;
  platform::Pump::TimerId hoverTimer_ = 0;
  std::vector<std::unique_ptr<TSkinButton>> buttons_;
  TSkinButton* captured_ = nullptr;
  Point lastCursor_;
  bool dragging_ = false;
  bool dirty_ = false;
  bool draggable_ = true;
  bool suppressPress_ = false;
  bool handCursor_ = false;
  TextFont font_;
  int imageLeft_ = 0;
  int imageTop_ = 0;
  std::uint64_t redrawCount_ = 0;
  // Cleared on destruction, so that a pass whose click handler destroyed the skin stops.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  static int clickRunning_;
};

}  // namespace skin
