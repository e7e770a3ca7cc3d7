/*
 * Keeps the program's model of windows and controls in step with what the page draws.
 * NewDialogWindow builds a window from a template, and the Element methods then change the model
 * and tell the page by handle. Handles lead back to elements through one registry, in which an
 * element stands from construction to destruction. A second shared list holds the visible windows
 * in order, and its last one takes the input unless a message box is open.
 */
#include "Element.h"

#include "DialogRules.h"
#include "DialogUnits.h"
#include "ListBox.h"
#include "Mnemonic.h"
#include "Page.h"

#include <algorithm>
#include <unordered_map>

namespace yox::web {

namespace {
std::vector<Element*> g_shown; // in the order they were shown
bool g_boxOpen = false;

std::unordered_map<int, Element*>& Registry() {
    static std::unordered_map<int, Element*> elements;
    return elements;
}

// The first underlined position of a caption, as the page draws it, or -1.
int UnderlineOf(const PrefixedText& t) {
    // The positions refer to the text after its prefixes are resolved, which is the text the page
    // is given with them.
    return t.underlined.empty() ? -1 : static_cast<int>(t.underlined.front());
}

// The page numbers the kinds of control as the model does, the window aside.
page::Kind PageKind(Element::Kind kind) {
    // Window comes first in the model's enumeration, so Button, 1 here, is 0 for the page. The two
    // enumerations must keep the same order, and a window must not be passed.
    return static_cast<page::Kind>(static_cast<int>(kind) - 1);
}

Element::Kind ElementKind(ControlKind kind) {
    switch (kind) {
    case ControlKind::PushButton:
        return Element::Kind::Button;
    case ControlKind::StaticIcon:
        return Element::Kind::Icon;
    case ControlKind::GroupBox:
        return Element::Kind::Group;
    case ControlKind::ListBox:
        return Element::Kind::List;
    case ControlKind::StaticText:
        break;
    }
    return Element::Kind::Static;
}

// An "&" marks a mnemonic in buttons and groups, and in static text unless its style has
// SS_NOPREFIX. Elsewhere it is an ordinary character.
bool ShowsPrefixes(const Element& e) {
    return e.kind == Element::Kind::Button || e.kind == Element::Kind::Group ||
           (e.kind == Element::Kind::Static && e.row && !(e.row->style & SS_NOPREFIX));
}
} // namespace

// A null window means that the element is itself the window. Elements are registered by address,
// so they must stay where they were built.
Element::Element(Kind kind_, int handle_, Element* window_, const ControlTemplate* row_)
    : kind(kind_), handle(handle_), window(window_ ? window_ : this), row(row_) {
    Registry()[handle] = this;
}

Element::~Element() {
    std::erase(g_shown, this);
    // The controls go while their window is still registered, and each removes its own handle.
    // Only the window then tells the page, with a single call for the whole dialog.
    controls.clear();
    Registry().erase(handle);
    if (kind == Kind::Window)
        page::DestroyWindow(handle);
}

Element* FindElement(int handle) {
    const auto found = Registry().find(handle);
    return found == Registry().end() ? nullptr : found->second;
}

unsigned Element::DialogCodes() const {
    switch (kind) {
    case Kind::Button:
        return kPushButton;
    case Kind::List:
        return kWantsArrows | kWantsCharacters;
    case Kind::Static:
    case Kind::Icon:
    case Kind::Group:
        return kStatic;
    case Kind::Window:
        break;
    }
    return 0;
}

// The model keeps the text with its "&" marks, while the page gets the resolved text and the
// underline's position. Icons and lists keep the text in the model only.
void Element::SetText(std::string_view value) {
    text.assign(value);
    ForgetPushes();
    if (kind == Kind::Icon || kind == Kind::List)
        return;
    if (ShowsPrefixes(*this)) {
        const PrefixedText shown = ResolvePrefixes(value);
        page::SetText(handle, shown.text, UnderlineOf(shown));
    } else {
        page::SetText(handle, value, -1);
    }
}

void Element::AppendText(std::string_view tail) {
    // A tail adds to what shows as it stands unless an "&" in it, or one just before it, may
    // pair differently once the two are one text.
    const bool standsAlone =
        tail.find('&') == std::string_view::npos && (text.empty() || text.back() != '&');
    // With "A&" showing, a tail of "&B" makes the pair "&&", which neither part shows alone, so
    // the whole text is resolved again. Kinds other than Static take this way too when they show
    // no prefixes.
    if (kind != Kind::Static || (ShowsPrefixes(*this) && !standsAlone)) {
        SetText(text + std::string(tail));
        return;
    }
    text.append(tail);
    ForgetPushes();
    page::AppendText(handle, tail);
}

void Element::SetEnabled(bool value) {
    // Setting the same state again sends nothing to the page.
    if (enabled == value)
        return;
    enabled = value;
    page::SetEnabled(handle, value);
}

// Returns the index at which the row landed: its sorted place with LBS_SORT, otherwise the end.
// The page is given that same index, so the two lists stay aligned.
int Element::InsertRow(std::string_view value) {
    const int count = static_cast<int>(rows.size());
    const int at =
        (row && (row->style & LBS_SORT))
            ? SortedRow(count, value,
                        [this](int i) { return std::string_view(rows[static_cast<size_t>(i)]); })
            : count;
    rows.insert(rows.begin() + at, std::string(value));
    // The selection follows its row, not its index: with row 1 selected, an insertion at 1 makes
    // it 2. With no selection, -1 is below any position and stays.
    if (selected >= at)
        ++selected;
    if (caret >= at)
        ++caret;
    page::ListInsert(handle, at, value);
    ForgetPushes(); // rows have moved
    return at;
}

void Element::SelectRow(int index) {
    selected = index;
    // Taking the selection away leaves the caret on its row.
    if (index >= 0)
        caret = index;
    ForgetPushes();
    page::ListSelect(handle, index);
}

// Each element keeps a pointer to its template row, so the rows must outlive the window. The
// caller owns the result, and the controls hold plain pointers back to it.
std::unique_ptr<Element> NewDialogWindow(CWnd* dialog, const DialogTemplate& t, Element* owner) {
    // The original font's base units at 96 DPI: every control on the desktop builds' pixels.
    const DialogUnits du;
    const bool minimizeBox = (t.style & WS_MINIMIZEBOX) != 0;
    const int handle = page::NewWindow(t.caption ? t.caption : "", du.ToPixelsX(t.cx),
                                       du.ToPixelsY(t.cy), owner ? owner->handle : 0, minimizeBox);
    auto window = std::make_unique<Element>(Element::Kind::Window, handle, nullptr, nullptr);
    window->wnd = dialog;
    window->owner = owner;
    window->minimizeBox = minimizeBox;
    window->text = t.caption ? t.caption : "";
    window->clientWidth = du.ToPixelsX(t.cx);
    window->clientHeight = du.ToPixelsY(t.cy);
    for (const ControlTemplate& row : t.controls) {
        const std::string_view text = row.text ? row.text : "";
        const Element::Kind kind = ElementKind(row.kind);
        // The same rule as ShowsPrefixes, applied here because the page needs the resolved caption
        // before the element exists.
        const bool prefixes = kind == Element::Kind::Button || kind == Element::Kind::Group ||
                              (kind == Element::Kind::Static && !(row.style & SS_NOPREFIX));
        const PrefixedText shown =
            prefixes ? ResolvePrefixes(text) : PrefixedText{std::string(text), {}};
        // Without a name of its own, a control is named by its caption with the "&" marks removed.
        const std::string name = row.name ? row.name : WithoutPrefixes(text);
        const int control = page::NewControl(
            handle, PageKind(kind), row.id, du.ToPixelsX(row.x), du.ToPixelsY(row.y),
            du.ToPixelsX(row.cx), du.ToPixelsY(row.cy),
            kind == Element::Kind::Icon ? std::string_view() : std::string_view(shown.text),
            UnderlineOf(shown), name, row.description ? row.description : "",
            (row.style & BS_MULTILINE) != 0, (row.style & SS_SUNKEN) != 0);
        auto element = std::make_unique<Element>(kind, control, window.get(), &row);
        element->text = kind == Element::Kind::List ? "" : std::string(text);
        if (row.style & WS_DISABLED)
            element->SetEnabled(false);
        window->controls.push_back(std::move(element));
    }
    // The template's size, in quarter points smaller while a caption does not fit.
    const double start = t.font.pointSize > 0 ? t.font.pointSize : 8;
    // Measured only after the loop, since the page can judge the captions only once it has the
    // controls.
    page::SetFontSize(handle, CaptionFittingSize(start, 0.25, [handle](double points) {
                          return page::CaptionsFit(handle, points);
                      }));
    return window;
}

void Show(Element* window) {
    window->shown = true;
    // A window shown again moves to the end of the list instead of standing in it twice, and so
    // takes the input.
    std::erase(g_shown, window);
    g_shown.push_back(window);
    page::ShowWindow(window->handle, window->position.x, window->position.y);
}

void Hide(Element* window) {
    window->shown = false;
    // Once it leaves the list, the window shown before it takes the input again.
    std::erase(g_shown, window);
    page::HideWindow(window->handle);
}

const Element* InputWindow() {
    return g_boxOpen || g_shown.empty() ? nullptr : g_shown.back();
}

void SetMessageBoxOpen(bool open) {
    g_boxOpen = open;
}

// Sizes are client areas plus the frame, because the position is that of the frame's corner. A
// minimized owner counts with the frame's height alone, and a hidden owner is passed over in
// favour of the page.
CPoint CentredOnOwner(const Element& window) {
    const int width = window.clientWidth + page::FrameWidth();
    const int height = window.clientHeight + page::FrameHeight();
    if (const Element* owner = window.owner; owner && owner->shown) {
        const int ownerWidth = owner->clientWidth + page::FrameWidth();
        const int ownerHeight =
            owner->minimized ? page::FrameHeight() : owner->clientHeight + page::FrameHeight();
        const CRect frame{owner->position.x, owner->position.y, owner->position.x + ownerWidth,
                          owner->position.y + ownerHeight};
        return CentredPosition(width, height, frame, false);
    }
    const CRect page{0, 0, page::ViewportWidth(), page::ViewportHeight()};
    return CentredPosition(width, height, page, true);
}

} // namespace yox::web
