// What screen readers are told about the main window beyond what Qt's own
// accessibility interfaces say:
// - the window is a frame, and the pages and panels inside it are not:
//   screen readers follow the focus only inside an active frame, and Qt
//   reports a plain QFrame (a page) as a frame of its own, never active,
//   and a plain top-level widget as a filler;
// - each page (a plain QFrame given an accessible name) and each captioned
//   panel is a group of that name, so that reaching a page says which;
// - the date page's reference texts and a message box's text are
//   paragraphs, read when the user reviews the window, not at every entry
//   into the page, nor twice when the box opens;
// - a page tab is a tab with a "Press" action and a selected state, and
//   "关于..." a link whose "Press" action opens the About window;
// - a name list is called by its accessible name (what it is for), not by
//   the name it shows, which it offers as its value;
// - a press announces its result.
#pragma once

class QString;
class QWidget;
struct QMetaObject;

namespace lht {

// Installs the interfaces above for every widget asked about from now on;
// `mainWindow` is the class of the main window (a widget class), the one
// told as a frame. Costs nothing until a
// screen reader asks about a widget (Qt's accessibility loads only then);
// calling it again does nothing.
void installAccessibility(const QMetaObject& mainWindow);

// Tells a screen reader what a press gave: `what` and the first
// kSpokenLength characters of `result` are shown as a notification in
// `window`, which screen readers read out. Does nothing (and copies
// nothing, however long the result) while no screen reader listens.
//   announce(w, "温度单位 转换结果", "212") -> "温度单位 转换结果 212"
void announce(QWidget* window, const QString& what, const QString& result);
inline constexpr int kSpokenLength = 200;

}  // namespace lht
