// The program's resources: dialog templates, strings, the icon group and the version block.
#include "YOXResources.h"

#include "YOXIcon.h"
#include "YOXVersion.h"
#include "resource.h"

namespace {
using K = ControlKind;

// clang-format off
// Template 102, the main window. Creation order is also tab order and z-order. The last two
// columns are for assistive technology: a name where the caption alone does not tell the
// control apart (null: the caption), and what a pane that shows changing text is.
constexpr ControlTemplate kMainControls[] = {
//   kind           id                  text                                         x    y    w    h   styles                                                                   name                      description
    {K::PushButton, IDCANCEL,           "&Exit",                                   486, 305,  50,  14, WS_TABSTOP},
    {K::StaticText, IDC_STATIC,         "Dynamic Service Flow State Machine (YOX)", 134,   7, 144,   8, WS_GROUP},
    {K::GroupBox,   IDC_STATIC,         "Event / DSx Message",                     165,  32, 351,  78, BS_GROUPBOX},
    {K::GroupBox,   IDC_STATIC,         "Add DSA",                                 172,  45,  73,  56, BS_GROUPBOX},
    {K::GroupBox,   IDC_STATIC,         "Change DSC",                              254,  45,  69,  56, BS_GROUPBOX},
    {K::PushButton, IDC_ADD_LOCAL,      "Local",                                   181,  58,  50,  14, WS_TABSTOP,                                                              "Add DSA Local"},
    {K::PushButton, IDC_ADD_REMOTE,     "Remote",                                  181,  80,  50,  14, WS_TABSTOP,                                                              "Add DSA Remote"},
    {K::PushButton, IDC_CHANGE_LOCAL,   "Local",                                   263,  58,  50,  14, WS_TABSTOP,                                                              "Change DSC Local"},
    {K::PushButton, IDC_CHANGE_REMOTE,  "Remote",                                  263,  79,  50,  14, WS_TABSTOP,                                                              "Change DSC Remote"},
    {K::PushButton, IDC_SUCCEEDED,      "Succeeded",                               362,  58,  50,  14, WS_TABSTOP},
    {K::PushButton, IDC_FAILED,         "Failed",                                  332,  80,  50,  14, WS_TABSTOP},
    {K::PushButton, IDC_ERRED_DELETED,  "Erred-Deleted",                           393,  80,  50,  14, WS_TABSTOP},
    {K::PushButton, IDC_ENDED,          "Ended",                                   457,  65,  50,  14, WS_TABSTOP},
    {K::ListBox,    IDC_STATE_LIST,     nullptr,                                    26,  35, 103,  76, LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT | WS_BORDER | WS_VSCROLL | WS_TABSTOP, "State (Click to force)"},
    {K::StaticText, IDC_STATIC,         "State (Click to force)",                   42,  21,  71,   8, WS_GROUP},
    {K::StaticText, IDC_STATIC,         "Log view",                                 30, 131,  36,  10, WS_GROUP},
    {K::StaticText, IDC_LOG_VIEW,       "",                                         26, 146, 492, 115, SS_SUNKEN | WS_GROUP,                                                    nullptr,                  "Log view"},
    {K::PushButton, IDC_RESTART,        "&Restart and Clear Log",                  356, 298,  50,  27, BS_MULTILINE | WS_TABSTOP},
    {K::PushButton, IDC_SHOW_LOG,       "&Show Log",                                53, 303,  50,  14, WS_TABSTOP},
    {K::PushButton, IDC_NEXT_TRANS,     "&Next State Trans.",                      121, 303,  64,  14, WS_TABSTOP},
    {K::PushButton, IDC_QUIT_VIEW,      "&Quit",                                   207, 303,  50,  14, WS_TABSTOP},
    {K::GroupBox,   IDC_STATIC,         "Log view",                                 37, 288, 235,  38, BS_GROUPBOX},
};

// Template 100, the About box.
constexpr ControlTemplate kAboutControls[] = {
    {K::StaticIcon, IDC_STATIC,         "128",                                      11,  17,  20,  20, SS_ICON,                                                                 "Program icon"},
    {K::StaticText, IDC_STATIC,         "YOX Version 1.0",                          40,  10, 119,   8, WS_GROUP | SS_NOPREFIX},
    {K::StaticText, IDC_STATIC,         "\xA9 2026 The YOX developers, MIT",        40,  25, 119,   8, WS_GROUP},
    {K::PushButton, IDOK,               "OK",                                      178,   7,  50,  14, WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON},
};

// Each entry takes its controls from one of the arrays above. As in any Windows dialog template,
// positions and sizes are in dialog units that follow the dialog's font, so another face or
// pointSize rescales the whole window and not just its text. Controls have to stay within cx and
// cy: the main window's log pane ends at 26 + 492 = 518 of 543 across, and the About box's OK
// button at 178 + 50 = 228 of 235. Only the main window carries WS_VISIBLE. The fields are named
// in declaration order, as C++ requires of designated initialisers.
constexpr DialogTemplate kDialogs[] = {
    {.id = IDD_MAIN_DIALOG,
     .caption = "YOX",
     .x = 0, .y = 0, .cx = 543, .cy = 340,
     .style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | DS_MODALFRAME | DS_SETFONT,
     .exStyle = WS_EX_APPWINDOW,
     .font = {.face = "MS Sans Serif", .pointSize = 8},
     .controls = kMainControls},
    {.id = IDD_ABOUTBOX,
     .caption = "About YOX",
     .x = 0, .y = 0, .cx = 235, .cy = 55,
     .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
     .exStyle = 0,
     .font = {.face = "MS Sans Serif", .pointSize = 8},
     .controls = kAboutControls},
};
// clang-format on

constexpr StringResource kStrings[] = {
    {IDS_ABOUTBOX, "&About YOX..."},
};

// The pictures are defined in another source file and only declared in YOXIcon.h, so their values
// are no compile-time constants here. That is why this array is const where the tables around it
// are constexpr.
const IconImage kMainImages[] = {g_iconMain32, g_iconMain16};
// One group offers the same picture in two sizes, 32 and 16 pixels. The icon control of the About
// box refers to the group by the text "128" instead of by IDI_MAIN, so a new number for the group
// has to be entered there too.
const IconGroup kIcons[] = {{IDI_MAIN, kMainImages}};

constexpr VersionString kVersionStrings[] = {
    {"CompanyName", ""},
    {"FileDescription", "YOX MFC Application"},
    {"FileVersion", YOX_VERSION_TEXT},
    {"InternalName", "YOX"},
    {"LegalCopyright", "Copyright \xA9 2026 The YOX developers. MIT licence."},
    {"LegalTrademarks", ""},
    {"OriginalFilename", "YOX.EXE"},
    {"ProductName", "YOX Application"},
    {"ProductVersion", YOX_VERSION_TEXT},
};

// clang-format off
// Version resource 1.
constexpr VersionInfo kVersion{
    .id             = 1,
    .fileVersion    = {YOX_VERSION_FIELDS},
    .productVersion = {YOX_VERSION_FIELDS},
    .flagsMask      = 0x3F,
    .flags          = 0x1,    // VS_FF_DEBUG
    .os             = 0x4,    // VOS__WINDOWS32
    .fileType       = 0x1,    // VFT_APP
    .fileSubtype    = 0,
    .language       = 0x0409, // US English
    .codePage       = 0x04B0, // 1200
    .strings        = kVersionStrings,
};
// clang-format on

const ResourceSet kResources{kDialogs, kStrings, kIcons, &kVersion};
} // namespace

// The tables have internal linkage, so other source files reach them through this function. It
// returns a reference to one object that lives as long as the program, and callers neither free
// nor change it. The global theApp calls it from its constructor, before main starts; the dialog,
// string and version tables are constexpr and therefore ready by then.
const ResourceSet& YOXResources() {
    return kResources;
}
