/*
 * Carries calls from C++ to the page's JavaScript and brings numbers back. Each function in the
 * page namespace hands its arguments to one imported function: a text as a pointer and a length, a
 * flag as an int that the script turns back into a boolean with !!. The numbers returned for new
 * windows, controls, icons and menus are what later calls name them by. Only yox_wait is
 * asynchronous: it suspends the program until the page has an event, while the others return at
 * once.
 */
#include "Page.h"

#include <emscripten.h>

// The page's side is yox-page.js (the global yoxPage); these only carry the arguments over.
// Texts cross as bytes of the program's code page, which the page reads as Latin-1.

// clang-format off
EM_ASYNC_JS(void, yox_wait, (int* out), {
    const e = await yoxPage.next();
    HEAP32.set(e, out >> 2);
});
// owner is a page window number too, not a pointer, so both sides name the owner alike.
EM_JS(int, yox_new_window, (const char* caption, int n, int w, int h, int owner, int minBox), {
    return yoxPage.newWindow(yoxPage.text(HEAPU8, caption, n), w, h, owner, !!minBox);
});
EM_JS(void, yox_destroy_window, (int win), { yoxPage.destroyWindow(win); });
EM_JS(void, yox_show_window, (int win, int x, int y), { yoxPage.showWindow(win, x, y); });
EM_JS(void, yox_hide_window, (int win), { yoxPage.hideWindow(win); });
EM_JS(void, yox_set_inert, (int win, int inert), { yoxPage.setInert(win, !!inert); });
EM_JS(void, yox_set_minimized, (int win, int on), { yoxPage.setMinimized(win, !!on); });
EM_JS(int, yox_frame_width, (), { return yoxPage.frameWidth(); });
EM_JS(int, yox_frame_height, (), { return yoxPage.frameHeight(); });
// Nothing is remembered on this side, so each call asks the page again and a resized browser can
// give a new answer.
EM_JS(int, yox_viewport_width, (), { return yoxPage.viewportWidth(); });
EM_JS(int, yox_viewport_height, (), { return yoxPage.viewportHeight(); });
EM_JS(int, yox_captions_fit, (int win, double points), { return yoxPage.captionsFit(win, points); });
EM_JS(void, yox_set_font_size, (int win, double points), { yoxPage.setFontSize(win, points); });
// The three texts each come with their own length, and flags packs two booleans: bit 0 for
// multiline, bit 1 for sunken. The kind arrives as the number of page::Kind, so renumbering that
// enum would change what the page creates.
EM_JS(int, yox_new_control, (int win, int kind, int id, int x, int y, int w, int h, const char* text,
                             int n, int underline, const char* name, int nn, const char* desc,
                             int dn, int flags), {
    return yoxPage.newControl(win, kind, id, x, y, w, h, yoxPage.text(HEAPU8, text, n), underline,
                              yoxPage.text(HEAPU8, name, nn), yoxPage.text(HEAPU8, desc, dn),
                              flags);
});
// underline is a position in the text's bytes. As each byte becomes one character on the page, the
// same number serves there without conversion.
EM_JS(void, yox_set_text, (int c, const char* text, int n, int underline), {
    yoxPage.setText(c, yoxPage.text(HEAPU8, text, n), underline);
});
// Only the new tail crosses over, so a long text that grows line by line is not sent whole each
// time.
EM_JS(void, yox_append_text, (int c, const char* text, int n), {
    yoxPage.appendText(c, yoxPage.text(HEAPU8, text, n));
});
EM_JS(void, yox_set_enabled, (int c, int on), { yoxPage.setEnabled(c, !!on); });
EM_JS(void, yox_focus, (int c), { yoxPage.focus(c); });
EM_JS(void, yox_list_insert, (int c, int i, const char* text, int n), {
    yoxPage.listInsert(c, i, yoxPage.text(HEAPU8, text, n));
});
EM_JS(void, yox_list_select, (int c, int i), { yoxPage.listSelect(c, i); });
EM_JS(int, yox_list_rows_shown, (int c), { return yoxPage.listRowsShown(c); });
// argb is a byte address, while HEAPU32 counts in four-byte words, hence the shift: address 4096
// is index 1024. A 32 by 32 image then takes the 1024 words from there. subarray makes a view of
// the program's memory and no copy, so the pixels can be relied on only during the call.
EM_JS(int, yox_new_icon, (int w, int h, const unsigned* argb), {
    return yoxPage.newIcon(w, h, HEAPU32.subarray(argb >> 2, (argb >> 2) + w * h));
});
EM_JS(void, yox_set_window_icon, (int win, int icon), { yoxPage.setWindowIcon(win, icon); });
EM_JS(void, yox_set_static_icon, (int c, int icon), { yoxPage.setStaticIcon(c, icon); });
EM_JS(int, yox_new_menu, (int win), { return yoxPage.newMenu(win); });
// Both texts are sent for a separator as well, as empty ones, since the argument list is the same
// for every item.
EM_JS(void, yox_menu_append, (int menu, unsigned id, const char* text, int n, int underline,
                              const char* key, int kn, int separator), {
    yoxPage.menuAppend(menu, id, yoxPage.text(HEAPU8, text, n), underline,
                       yoxPage.text(HEAPU8, key, kn), !!separator);
});
EM_JS(void, yox_menu_enable, (int menu, unsigned id, int on), { yoxPage.menuEnable(menu, id, !!on); });
EM_JS(void, yox_menu_open, (int menu, int x, int y, int byKey), {
    yoxPage.menuOpen(menu, x, y, !!byKey);
});
// Shows the box and returns without waiting for the user. The closing comes later as a kBoxClosed
// event, so the caller has to keep running events until then.
EM_JS(void, yox_message_box, (const char* caption, int cn, const char* text, int n), {
    yoxPage.messageBox(yoxPage.text(HEAPU8, caption, cn), yoxPage.text(HEAPU8, text, n));
});
EM_JS(void, yox_announce, (const char* text, int n), { yoxPage.announce(yoxPage.text(HEAPU8, text, n)); });
EM_JS(void, yox_notice, (const char* text, int n), { yoxPage.notice(yoxPage.text(HEAPU8, text, n)); });
EM_JS(void, yox_ended, (int result), { yoxPage.ended(result); });
// clang-format on

namespace yox::web::page {

namespace {
// A string_view need not end in a zero byte, so the length has to travel with the pointer.
int Size(std::string_view s) {
    return static_cast<int>(s.size());
}
} // namespace

Event Wait() {
    // One int for each field of Event, in its order: type, target, then a to e. The script copies
    // its whole array here, so the array may hold at most seven numbers; a shorter one leaves
    // zeros at the end. A new field in Event needs a change here, in the line that builds the
    // Event and in the page.
    int out[7] = {};
    yox_wait(out);
    return Event{out[0], out[1], out[2], out[3], out[4], out[5], out[6]};
}

int NewWindow(std::string_view caption, int clientWidth, int clientHeight, int ownerWindow,
              bool minimizeBox) {
    return yox_new_window(caption.data(), Size(caption), clientWidth, clientHeight, ownerWindow,
                          minimizeBox);
}
void DestroyWindow(int window) {
    yox_destroy_window(window);
}
void ShowWindow(int window, int left, int top) {
    yox_show_window(window, left, top);
}
void HideWindow(int window) {
    yox_hide_window(window);
}
void SetInert(int window, bool inert) {
    yox_set_inert(window, inert);
}
void SetMinimized(int window, bool minimized) {
    yox_set_minimized(window, minimized);
}
int FrameWidth() {
    return yox_frame_width();
}
int FrameHeight() {
    return yox_frame_height();
}
int ViewportWidth() {
    return yox_viewport_width();
}
int ViewportHeight() {
    return yox_viewport_height();
}
// The script's answer crosses as an int, so any number but 0 counts as a fit.
bool CaptionsFit(int window, double points) {
    return yox_captions_fit(window, points) != 0;
}
void SetFontSize(int window, double points) {
    yox_set_font_size(window, points);
}

int NewControl(int window, Kind kind, int id, int x, int y, int width, int height,
               std::string_view text, int underline, std::string_view name,
               std::string_view description, bool multiline, bool sunken) {
    // Multiline alone gives 1, sunken alone 2 and both 3, the bits that the page takes apart
    // again.
    return yox_new_control(window, static_cast<int>(kind), id, x, y, width, height, text.data(),
                           Size(text), underline, name.data(), Size(name), description.data(),
                           Size(description), (multiline ? 1 : 0) | (sunken ? 2 : 0));
}
void SetText(int control, std::string_view text, int underline) {
    yox_set_text(control, text.data(), Size(text), underline);
}
void AppendText(int control, std::string_view tail) {
    yox_append_text(control, tail.data(), Size(tail));
}
void SetEnabled(int control, bool enabled) {
    yox_set_enabled(control, enabled);
}
void Focus(int control) {
    yox_focus(control);
}
void ListInsert(int list, int index, std::string_view text) {
    yox_list_insert(list, index, text.data(), Size(text));
}
// -1 goes through unchanged and means no row.
void ListSelect(int list, int index) {
    yox_list_select(list, index);
}
int ListRowsShown(int list) {
    return yox_list_rows_shown(list);
}

// argb must point to width times height pixels in one unbroken run, as no length is passed to
// check against.
int NewIcon(int width, int height, const unsigned* argb) {
    return yox_new_icon(width, height, argb);
}
// Takes the page's image number, such as CIconData holds, and not an HICON.
void SetWindowIcon(int window, int icon) {
    yox_set_window_icon(window, icon);
}
void SetStaticIcon(int control, int icon) {
    yox_set_static_icon(control, icon);
}

int NewMenu(int window) {
    return yox_new_menu(window);
}
// Here underline is -1 for no underlined character, and a separator comes with id 0 and empty
// texts.
void MenuAppend(int menu, unsigned id, std::string_view text, int underline,
                std::string_view shortcut, bool separator) {
    yox_menu_append(menu, id, text.data(), Size(text), underline, shortcut.data(), Size(shortcut),
                    separator);
}
void MenuEnable(int menu, unsigned id, bool enabled) {
    yox_menu_enable(menu, id, enabled);
}
void MenuOpen(int menu, int x, int y, bool byKey) {
    yox_menu_open(menu, x, y, byKey);
}

void MessageBox(std::string_view caption, std::string_view text) {
    yox_message_box(caption.data(), Size(caption), text.data(), Size(text));
}
// Notify joins all that one handler changed with line feeds and calls this once, so the changes
// reach the page as one text.
void Announce(std::string_view text) {
    yox_announce(text.data(), Size(text));
}
void Notice(std::string_view text) {
    yox_notice(text.data(), Size(text));
}
// Only tells the page; the program runs on after this call and has to return by itself.
void Ended(int result) {
    yox_ended(result);
}

} // namespace yox::web::page
