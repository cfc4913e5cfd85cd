// platform/win/win.h: the window layer that the window front end and the screen driver call.
// A retained object model of windows, classes, procedures and one message queue; it runs headless
// (tests, scripts) and, with a renderer installed, behind real windows. Numbers and formats are ours.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillane::win {

// ---------------------------------------------------------------------------------------------
// Handles, points, rectangles
// ---------------------------------------------------------------------------------------------

// A window handle: a small positive integer (0 = none, 1 never used) that fits in 32 bits. Handles
// are handed out in increasing order and a destroyed one is never handed out again in the run.
using Handle = std::uint32_t;
using FontId = std::uint32_t;   // 0 = the default font
using DcId = std::uint32_t;     // device context, 0 = none

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};
struct Size {
    int cx = 0, cy = 0;
    bool operator==(const Size&) const = default;
};
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    bool operator==(const Rect&) const = default;
};

// ---------------------------------------------------------------------------------------------
// Style bits (our own enumeration). The upper 16 bits are general; the lower 16 are the controls'
// own, unique across classes so that a dump can name them. Bits 8 to 12 are kept for the button kinds.
// ---------------------------------------------------------------------------------------------
enum Style : std::uint32_t {
    kPopup = 1u << 31,
    kChild = 1u << 30,
    kOverlapped = 1u << 29,      // top-level window with caption, system menu and sizing frame
    kVisible = 1u << 28,
    kDisabled = 1u << 27,
    kCaption = 1u << 26,         // caption bar and the 4-pixel frame of a top-level window
    kBorder = 1u << 25,          // thin border of 1 pixel
    kSysMenu = 1u << 24,
    kSizeFrame = 1u << 23,
    kGroup = 1u << 22,
    kTabStop = 1u << 21,
    kHScroll = 1u << 20,
    kVScroll = 1u << 19,
    kClipChildren = 1u << 18,
    kClipSiblings = 1u << 17,
    kMinMaxBox = 1u << 16,
    // edit
    kMultiLine = 1u << 0,
    kReadOnly = 1u << 1,
    kWantReturn = 1u << 2,
    kAutoHScroll = 1u << 3,
    kAutoVScroll = 1u << 4,
    kUpperCase = 1u << 5,
    // button
    kDefPushButton = 1u << 6,
    kOwnerDraw = 1u << 7,
    kCheckBox = 1u << 8,         // automatic check box: a click turns the check mark over
    kRadioButton = 1u << 9,      // automatic radio button: a click checks it and clears its group
    kGroupBox = 1u << 10,        // a frame with a title: drawn only, never the target of the pointer
    // static
    kIcon = 1u << 11,            // its text names the icon drawn in its place: error, warning, information, question
    // list box
    kExtendedSel = 1u << 13,
    // combo box
    kDropDown = 1u << 14,
    kDropDownList = 1u << 15,
};
// An overlapped window with everything a main window has.
constexpr std::uint32_t kOverlappedWindow = kOverlapped | kCaption | kSysMenu | kSizeFrame | kMinMaxBox;

// ---------------------------------------------------------------------------------------------
// Messages (our own numbers). kUser and above belong to the programs; the screen driver's private
// messages are kUser + 98 and kUser + 99.
// ---------------------------------------------------------------------------------------------
enum Msg : int {
    kNull = 0,
    // life and state of a window
    kCreate = 1,        // sent after the window exists; lp = creation parameter; -1 refuses creation
    kDestroy = 2,       // sent to each window of a destroyed tree, children first
    kMove = 3,          // lp = packed client-area origin in parent client coordinates
    kSize = 4,          // wp = size kind (kSizeRestored, ...), lp = packed client width and height
    kShow = 5,          // wp = 1 shown, 0 hidden
    kEnable = 6,        // wp = 1 enabled, 0 disabled
    kActivate = 7,      // wp = 1 activated, 0 deactivated; lp = the other window
    kSetFocus = 8,      // wp = the window that lost the focus
    kKillFocus = 9,     // wp = the window that gets the focus
    kSetText = 10,      // lp = const char* (terminated)
    kSetFont = 11,      // wp = font
    kPaint = 12,        // made by the queue when it is empty and a window is invalid
    kClose = 13,        // the user asked to close; the default procedure destroys the window
    kQuit = 14,         // wp = exit code; ends Get
    kCaptureChanged = 15,  // lp = the window that takes the capture
    // dialogs and controls
    kGetDlgCode = 16,   // asked of the focus control by dialog navigation; answer kDlgWant... bits
    kInitDialog = 17,   // lp = dialog parameter; a non-zero answer gives the focus to the first tab stop
    kCommand = 18,      // wp = (notification << 16) | control id, lp = control handle (0 from a menu)
    kDrawItem = 19,     // wp = control id, lp = const DrawItem*
    kCtlColor = 20,     // wp = device context, lp = control; answer: a colour (0 = default)
    kHotKey = 21,       // wp = hot-key id
    kInitMenuPopup = 22,  // a pop-up menu opens: wp = the pop-up menu, lp = its position in the parent menu
    kTipText = 23,      // a tool tip asks its text: wp = control id, lp = TipRequest*
    // keyboard
    kKeyDown = 32,      // wp = key code (Key), lp = repeat count 1
    kKeyUp = 33,
    kChar = 34,         // wp = character code
    // mouse: wp = mouse-key bits (kMk...), lp = packed client point
    kMouseMove = 48,
    kLButtonDown = 49,
    kLButtonUp = 50,
    kLButtonDblClk = 51,
    kRButtonDown = 52,
    kRButtonUp = 53,
    kUser = 1024,
};
enum SizeKind : int { kSizeRestored = 0, kSizeMinimized = 1, kSizeMaximized = 2 };
// Mouse-key bits of a mouse message's wp.
enum MouseKeys : std::uintptr_t { kMkLButton = 1, kMkRButton = 2, kMkShift = 4, kMkControl = 8 };
// Answers of kGetDlgCode.
enum DlgCode : std::intptr_t { kDlgWantArrows = 1, kDlgWantTab = 2, kDlgWantReturn = 4, kDlgWantChars = 8 };
// Notifications in kCommand: a push button clicked; a list's selection changed or a line double
// clicked; an edit's text changed. A control notifies its parent after its own state changed.
constexpr int kNotifyClicked = 0;
constexpr int kNotifySelChange = 1;
constexpr int kNotifyDoubleClick = 2;
constexpr int kNotifyEditChange = 0x300;
constexpr int kNotifyEditSetFocus = 0x100;
constexpr int kNotifyEditKillFocus = 0x200;
constexpr int kNotifyListSetFocus = 4;
constexpr int kNotifyListKillFocus = 5;
constexpr int kNotifyComboSetFocus = 3;
constexpr int kNotifyComboKillFocus = 4;
constexpr int kNotifyComboSelEndOk = 9;
// Command ids of the usual dialog buttons and the answers of message boxes.
enum CommandId : int { kIdOk = 1, kIdCancel = 2, kIdAbort = 3, kIdRetry = 4, kIdIgnore = 5, kIdYes = 6, kIdNo = 7 };

// Key codes (the numbers the screen driver expects): letters and digits are their upper-case
// characters.
enum Key : int {
    kKeyBack = 8, kKeyTab = 9, kKeyReturn = 13, kKeyShift = 16, kKeyControl = 17, kKeyAlt = 18,
    kKeyCapsLock = 20, kKeyEscape = 27, kKeySpace = 32, kKeyPageUp = 33, kKeyPageDown = 34,
    kKeyEnd = 35, kKeyHome = 36, kKeyArrowLeft = 37, kKeyArrowUp = 38, kKeyArrowRight = 39, kKeyArrowDown = 40,
    kKeyInsert = 45, kKeyDelete = 46, kKeyHelp = 47, kKeyF1 = 112, kKeyF16 = 127,
};
// Modifier bits of a message and of KeyModifiers(): the screen driver's bits.
enum Modifier : unsigned { kModShift = 1, kModCapsLock = 2, kModControl = 4, kModAlt = 8 };

inline std::intptr_t PackPoint(int x, int y) {
    return static_cast<std::intptr_t>((static_cast<std::uint32_t>(y & 0xffff) << 16) | static_cast<std::uint32_t>(x & 0xffff));
}
inline int PointX(std::intptr_t lp) { return static_cast<std::int16_t>(lp & 0xffff); }
inline int PointY(std::intptr_t lp) { return static_cast<std::int16_t>((lp >> 16) & 0xffff); }
inline std::uintptr_t CommandParam(int id, int notification) {
    return (static_cast<std::uintptr_t>(notification & 0xffff) << 16) | static_cast<std::uintptr_t>(id & 0xffff);
}
inline int CommandIdOf(std::uintptr_t wp) { return static_cast<int>(wp & 0xffff); }
inline int NotificationOf(std::uintptr_t wp) { return static_cast<int>((wp >> 16) & 0xffff); }

struct Message {
    Handle window = 0;
    int code = kNull;
    std::uintptr_t wp = 0;
    std::intptr_t lp = 0;
    unsigned mods = 0;   // modifier bits (Modifier) in force when the event happened
};

// Owner-drawn control request (kDrawItem's lp).
struct DrawItem {
    int control_id = 0;
    Handle control = 0;
    DcId dc = 0;
    Rect rect;
    bool selected = false;   // a push button held down
    bool focus = false;
    int action = 1;          // kDrawEntire, kDrawSelect or kDrawFocus
};
enum DrawAction : int { kDrawEntire = 1, kDrawSelect = 2, kDrawFocus = 4 };

// A window procedure. Answers are message-specific; 0 means "not handled" for dialog procedures.
using Proc = std::function<std::intptr_t(Handle, int, std::uintptr_t, std::intptr_t)>;

// ---------------------------------------------------------------------------------------------
// Status of the last failed call (a bad handle, an unknown class, ...): a clear text, kept until
// the next failure; ClearError empties it.
// ---------------------------------------------------------------------------------------------
const std::string& LastError();
void ClearError();

// ---------------------------------------------------------------------------------------------
// Classes
// ---------------------------------------------------------------------------------------------
struct ClassInfo {
    std::string name;          // compared without regard to letter case
    Proc proc;
    std::string icon;          // icon resource name ("" = the standard application icon)
    int cursor = 0;            // cursor shape code of the class (0 arrow)
    std::uint32_t background = 0;  // 0xRRGGBB, or kNoBackground
    bool double_clicks = true;
};
constexpr std::uint32_t kNoBackground = 0xffffffffu;
// True when registered; false (with LastError) for an empty name, a missing procedure, or a name
// that is already registered.
bool RegisterClass(const ClassInfo& info);
bool UnregisterClass(std::string_view name);   // false when unknown or windows of it exist
bool ClassExists(std::string_view name);
// The built-in classes ("static", "button", "edit", "listbox", "combobox", "scrollbar" and the
// dialog class "#dialog") exist from the start; a later layer may replace their procedures.
void SetClassProc(std::string_view name, Proc proc);
Proc ClassProc(std::string_view name);
void SetClassCursor(Handle window, int cursor);   // the class cursor of the window's class
// The cursor shown now (a shape code of the screen driver's table, 0 arrow); returns the previous.
int SetCursorShape(int shape);
int CursorShape();
int ClassCursor(Handle window);                    // -1 for a bad handle
std::string ClassName(Handle window);              // "" for a bad handle
extern const char* const kDialogClass;             // "#dialog"

// ---------------------------------------------------------------------------------------------
// Windows
// ---------------------------------------------------------------------------------------------
struct CreateInfo {
    std::string class_name;
    std::string text;
    std::uint32_t style = 0;
    Rect rect;              // outer rectangle: parent client coordinates for a child, screen otherwise
    Handle parent = 0;      // parent of a child window
    Handle owner = 0;       // owner of a top-level window
    int id = 0;             // child id
    bool menu_bar = false;  // a top-level window with a menu bar above its client area
    std::intptr_t param = 0;
};
// Creates the window and sends it kCreate; 0 (with LastError) for an unknown class, a bad parent
// or owner, a child without parent, or a procedure that refuses creation. A visible window is
// invalid (to be painted) after creation.
Handle Create(const CreateInfo& info);
// Destroys the window with its children (each child's tree first, a kDestroy to each window) and
// the top-level windows it owns. False for a bad handle.
bool Destroy(Handle window);
bool IsWindow(Handle window);   // exists and not destroyed

bool Show(Handle window, bool shown);   // a top-level window shown is activated
bool IsVisible(Handle window);          // its own visible bit and its parents'
// Minimised, maximised (to the desktop) or normal; the window gets kSize with the size kind. A
// minimised or maximised window is shown; restoring puts back the normal rectangle.
enum ShowState : int { kShowNormal = 0, kShowMinimized = 1, kShowMaximized = 2 };
bool SetShowState(Handle window, ShowState state);
ShowState ShowStateOf(Handle window);
bool Enable(Handle window, bool enabled);
bool IsEnabled(Handle window);          // its own bit only
bool Move(Handle window, const Rect& rect);   // outer rectangle, in the same coordinates as Create
bool SetText(Handle window, std::string_view text);
std::string Text(Handle window);        // "" for a bad handle
std::uint32_t StyleOf(Handle window);   // 0 for a bad handle
bool SetStyle(Handle window, std::uint32_t style);   // visible and disabled bits are kept as they are
int IdOf(Handle window);
Handle Parent(Handle window);
Handle Owner(Handle window);
Handle TopLevelOf(Handle window);       // the window itself when it has no parent
std::vector<Handle> Children(Handle window);   // in creation (tab) order; 0 lists the top-level windows
Handle ChildById(Handle parent, int id);       // a direct child; 0 when none
bool IsDescendant(Handle ancestor, Handle window);
bool SetUserData(Handle window, std::intptr_t data);
std::intptr_t UserData(Handle window);
bool SetMenuBar(Handle window, bool present);   // changes the frame of a top-level window

// Window rectangle in screen coordinates; placement: the rectangle given to Create or Move (parent
// client coordinates for a child); client rectangle: (0, 0, width, height) of the client area.
Rect WindowRect(Handle window);
Rect Placement(Handle window);
Rect ClientRect(Handle window);
Point ClientToScreen(Handle window, Point p);
Point ScreenToClient(Handle window, Point p);
// Maps a point from the client area of FROM to that of TO (0 is the screen).
Point MapPoint(Handle from, Handle to, Point p);
// Outer rectangle of a window whose client area is CLIENT, for the style given.
Rect FrameForClient(const Rect& client, std::uint32_t style, bool menu_bar, bool child);
// The visible, enabled-or-not window deepest under a screen point (0 none).
Handle WindowAt(Point screen);

// Procedures and subclassing: SetProc gives the window a new procedure and returns the previous
// one, which the new one calls for what it passes on.
Proc SetProc(Handle window, Proc proc);
Proc ProcOf(Handle window);
std::intptr_t CallProc(const Proc& proc, Handle window, int code, std::uintptr_t wp, std::intptr_t lp);
// What a window does with a message nobody handled (close destroys, set text stores, paint validates).
std::intptr_t DefProc(Handle window, int code, std::uintptr_t wp, std::intptr_t lp);

// Focus, activation, capture, z-order.
Handle SetFocus(Handle window);   // returns the previous focus; 0 clears; a bad or hidden window is refused
Handle Focus();
Handle SetActive(Handle window);  // a top-level window; returns the previous one
Handle Active();
Handle SetCapture(Handle window);
bool ReleaseCapture();
Handle Capture();
bool BringToTop(Handle window);
void Invalidate(Handle window);   // the whole window is to be painted again
bool IsInvalid(Handle window);
void Validate(Handle window);
// "Raster changed": the screen driver marks a window after each picture, flush and page end;
// the renderer repaints it and takes the mark off.
void MarkRasterChanged(Handle window);
bool TakeRasterChanged(Handle window);   // true when it was marked; clears the mark

// Fonts of windows.
bool SetFont(Handle window, FontId font);   // also sends kSetFont
FontId FontOf(Handle window);

// ---------------------------------------------------------------------------------------------
// Queue
// ---------------------------------------------------------------------------------------------
// Send: calls the procedure at once (nested sends nest); 0 for a bad handle.
std::intptr_t Send(Handle window, int code, std::uintptr_t wp = 0, std::intptr_t lp = 0);
// Post: appends to the queue; false for a bad handle (0 is allowed: a message to no window).
bool Post(Handle window, int code, std::uintptr_t wp = 0, std::intptr_t lp = 0, unsigned mods = 0);
void PostQuit(int exit_code);
// Get: the next message, removed. When the queue is empty: a paint for an invalid visible window,
// then the next line of a test script, then (with a renderer) a wait for the next event. Returns
// false on the quit message (msg.code kQuit) and, headless, when nothing is left: the loop then
// ends with a report (LoopReports) and msg.code is kNull.
bool Get(Message& msg);
// Peek: the first message for WINDOW (0: any) with a code in [first, last] (both 0: any); REMOVE
// takes it out. Never runs scripts or waits.
bool Peek(Message& msg, Handle window, int first, int last, bool remove);
// Translate: a key-down that types a character posts the character message after it.
bool Translate(const Message& msg);
std::intptr_t Dispatch(const Message& msg);
// Waits until a message is waiting (a posted one, the quit, a paint): headless it runs script
// lines meanwhile and, when nothing is left, returns false with a report instead of waiting.
bool WaitMessage();
std::size_t QueueLength();
// Where a message loop ended headless because nothing was left: "<loop>: queue empty and script used up".
const std::vector<std::string>& LoopReports();

// Key states: held keys and Caps Lock, as of the message last taken from the queue.
bool KeyDown(int key);            // Shift, Ctrl, Alt and any key seen going down
bool CapsLockOn();
unsigned KeyModifiers();          // kModShift | kModCapsLock | kModControl | kModAlt
void SetKeyModifiers(unsigned mods);   // for tests and the renderer

// One hot key: Shift+Escape. Registering makes that key combination post kHotKey(id) to the window.
bool RegisterHotKey(Handle window, int id);
bool UnregisterHotKey(Handle window, int id);

// ---------------------------------------------------------------------------------------------
// Dialogs
// ---------------------------------------------------------------------------------------------
struct DialogInfo {
    std::string title;
    Rect rect;                           // outer rectangle, screen coordinates
    std::uint32_t style = kPopup | kCaption | kSysMenu;
    FontId font = 0;
};
// Creates a dialog window of class "#dialog" whose dialog procedure is PROC (answers 0 for what it
// does not handle) and sends it kInitDialog. Hidden until shown.
Handle CreateDialog(Handle owner, const DialogInfo& info, Proc proc, std::intptr_t param = 0);
// Runs a modal dialog: creates it, disables the owner, shows it, runs its own loop until EndDialog,
// then enables the owner and destroys the dialog. The result given to EndDialog; kModalStarved when
// headless and nothing was left (a report is made); kModalQuit when a quit message came (it is
// posted again for the outer loop); -1 when the dialog could not be made.
constexpr std::intptr_t kModalStarved = -2;
constexpr std::intptr_t kModalQuit = -3;
std::intptr_t RunModalDialog(Handle owner, const DialogInfo& info, Proc proc, std::intptr_t param = 0);
bool EndDialog(Handle dialog, std::intptr_t result);
bool IsDialog(Handle window);
// Keyboard navigation: when the message is for the dialog or one of its controls, the dialog takes
// it: Tab and Shift+Tab move the focus over visible, enabled tab stops, the arrow keys inside the
// focus control's group, Return clicks the default push button; other messages are translated and
// dispatched. False when the message is not the dialog's.
bool DialogOffer(Handle dialog, const Message& msg);
int DefaultId(Handle dialog);                 // 0 when none
bool SetDefaultId(Handle dialog, int id);     // moves the default-button style bit
Handle NextTabStop(Handle dialog, Handle from, bool backwards);
Handle NextInGroup(Handle dialog, Handle from, bool backwards);
// Clicks a push button: sends the parent kCommand(id, kNotifyClicked) with the button as lp.
bool ClickButton(Handle button);

// ---------------------------------------------------------------------------------------------
// Screen metrics, fonts, device contexts
// ---------------------------------------------------------------------------------------------
struct Screen {
    int width = 1024, height = 768;     // pixels
    int width_mm = 271, height_mm = 203;
    int bits_per_pixel = 24;
};
void SetScreen(const Screen& screen);   // tests and the renderer
Screen ScreenMetrics();
Rect DesktopRect();
int DotsPerInch();                      // horizontal, from width and width_mm, rounded (96 headless)
int DotsPerInchY();                     // vertical, from height and height_mm
// Fixed sizes of the frame.
constexpr int kScrollBarSize = 17;      // scroll bars and their arrows
constexpr int kFrameBorder = 4;         // captioned top-level window
constexpr int kCaptionHeight = 20;
constexpr int kMenuBarHeight = 20;
constexpr int kThinBorder = 1;
constexpr int kComboExtra = 7;          // a drop-down combo box's client height = text height + 7

struct FontSpec {
    std::string face;
    int height = 0;          // pixels; negative: character height without internal leading
    int weight = 400;
    bool italic = false;
    bool fixed_pitch = false;
    bool operator==(const FontSpec&) const = default;
};
struct TextMetrics {
    int height = 13, ascent = 10, descent = 3;
    int internal_leading = 0, external_leading = 0;
    int average_width = 7, max_width = 7;
};
// Where font metrics come from. The default answers fixed numbers: every font advances 7 pixels a
// character, text height 13 (ascent 10, descent 3), no leading. The X11 renderer installs one with
// real metrics; nullptr restores the default.
class FontProvider {
public:
    virtual ~FontProvider() = default;
    virtual TextMetrics Metrics(const FontSpec& font) = 0;
    virtual int TextWidth(const FontSpec& font, std::string_view text) = 0;
};
FontProvider* SetFontProvider(FontProvider* provider);   // returns the previous one
FontProvider& CurrentFontProvider();

enum StockFont : FontId { kSystemFont = 1, kSystemFixedFont = 2, kAnsiFixedFont = 3, kAnsiVarFont = 4 };
FontId CreateFont(const FontSpec& spec);
bool DeleteFont(FontId font);            // stock fonts stay
FontSpec FontSpecOf(FontId font);        // 0 and unknown ids: the system font

DcId GetDc(Handle window);               // the window's font selected; 0 for a bad handle
bool ReleaseDc(DcId dc);
FontId SelectFont(DcId dc, FontId font); // returns the previous font
Size TextExtent(DcId dc, std::string_view text);
TextMetrics GetTextMetrics(DcId dc);
Handle DcWindow(DcId dc);

// ---------------------------------------------------------------------------------------------
// Renderer seam: with a display, a renderer feeds input into the queue and is asked to wait.
// ---------------------------------------------------------------------------------------------
class EventSource {
public:
    virtual ~EventSource() = default;
    // Blocks until at least one event was posted into the queue (or returns false when none can come).
    virtual bool WaitForEvents() = 0;
    // Reads what is waiting without blocking (every Get, Peek and WaitMessage calls it first).
    virtual void Poll() {}
};
EventSource* SetEventSource(EventSource* source);   // nullptr: headless (the default); returns the previous
bool Headless();

// The display: a renderer library installs an opener, the front end (or, in line mode, the first
// top-level window shown) asks for it. The opener answers true when the display is up; it has then
// installed its event source and font provider. ON_LOST runs when the display goes away later
// (the layer is headless again by then).
enum class DisplayUse : int { kWindowFrontEnd = 0, kLineMode = 1 };
using DisplayOpener = bool (*)(DisplayUse use, void (*on_lost)());
DisplayOpener SetDisplayOpener(DisplayOpener opener);   // nullptr: no display (the default)
// False without an opener, or when it found no display. Asked at most once a run in line mode.
bool OpenDisplay(DisplayUse use, void (*on_lost)() = nullptr);
// With a window manager drawing frames and captions, a top-level window's rectangle holds only its
// menu bar and client area. Off by default (and after ResetForTests).
void SetFramesOutside(bool outside);
bool FramesOutside();

// Resets the whole layer (windows, classes back to the built-ins, queue, fonts, screen, hooks,
// script, records). Handles keep counting upwards across resets.
void ResetForTests();

}  // namespace quillane::win
