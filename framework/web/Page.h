// The calls into the page (page/yox-page.js), which draws what the backend's models hold, and
// the one wait for what the user does there. Every handle is the page's number of an element.
// The page only draws and queues: the backend holds every control's text, state and
// selection, so it never asks the page what a control shows.
#pragma once

#include <string_view>

namespace yox::web::page {

// In the order of Element::Kind, after the window.
enum class Kind { Button = 0, Static = 1, Icon = 2, Group = 3, List = 4 };

// What the user did, as the page queued it.
struct Event {
    enum Type {
        kNone = 0,
        kClick = 1,       // target: a push button
        kListClick = 2,   // target: a list; a: the row
        kKey = 3,         // target: the window; a: the key (KeyCode), b: modifiers, c: letter,
                          // d: the focused control's handle or 0, e: the typed character or 0
        kSysCommand = 4,  // target: the window; a: the command
        kContextMenu = 5, // target: the window; a, b: where, in the page's pixels
        kBoxClosed = 6,   // a message box was closed
    };
    int type = kNone;
    int target = 0;
    int a = 0, b = 0, c = 0, d = 0, e = 0;
};

// The page's key codes: the dialog's keys as DialogKey numbers them, then the list's own.
enum KeyCode { kHome = 100, kEnd, kPageUp, kPageDown };
enum ModifierBits { kShift = 1, kCtrl = 2, kAlt = 4, kMeta = 8 };

// Waits for the next event; the only call that yields to the browser while a loop runs.
Event Wait();

int NewWindow(std::string_view caption, int clientWidth, int clientHeight, int ownerWindow,
              bool minimizeBox);
void DestroyWindow(int window);
void ShowWindow(int window, int left, int top);
void HideWindow(int window);
// Blocks a window while a box is open over it: it takes no input and the tree skips it.
void SetInert(int window, bool inert);
void SetMinimized(int window, bool minimized);
int FrameWidth();  // the page's frame around a client area: both borders
int FrameHeight(); // title bar and both borders
int ViewportWidth();
int ViewportHeight();
// Whether every caption of the window fits its control in the dialog font at `points`, as the
// page measures text; and the dialog font's size.
bool CaptionsFit(int window, double points);
void SetFontSize(int window, double points);

// `id` is the control's template identifier, which the page marks it with.
int NewControl(int window, Kind kind, int id, int x, int y, int width, int height,
               std::string_view text, int underline, std::string_view name,
               std::string_view description, bool multiline, bool sunken);
void SetText(int control, std::string_view text, int underline);
void AppendText(int control, std::string_view tail);
void SetEnabled(int control, bool enabled);
void Focus(int control); // once its window shows, if it does not yet
void ListInsert(int list, int index, std::string_view text);
void ListSelect(int list, int index); // -1: no row
int ListRowsShown(int list);

int NewIcon(int width, int height, const unsigned* argb); // an image of an icon
void SetWindowIcon(int window, int icon);
void SetStaticIcon(int control, int icon);

int NewMenu(int window);
void MenuAppend(int menu, unsigned id, std::string_view text, int underline,
                std::string_view shortcut, bool separator);
void MenuEnable(int menu, unsigned id, bool enabled);
// Opens at the page's (x, y), or at the window's top left when opened by a key, on the first
// item that can be chosen.
void MenuOpen(int menu, int x, int y, bool byKey);

void MessageBox(std::string_view caption, std::string_view text);
// What a screen reader is to say, where the user is: the page's live region.
void Announce(std::string_view text);
// A line about the log's storage, said once on the page beside the window.
void Notice(std::string_view text);
// The program has ended: the page says so and offers to start it again.
void Ended(int result);

} // namespace yox::web::page
