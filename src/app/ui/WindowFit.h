#pragma once
// Windows fit the screen they open on. A form taller or wider than the
// screen scrolls inside its window while the window's buttons stay in view,
// and no window opens larger than the screen or partly off it.

#include <QRect>

class QScrollArea;
class QWidget;

// What a window may cover on the screen of `widget`: the area windows may
// use, less room for the window manager's frame around it.
QRect WindowRoom(const QWidget* widget);

// A frameless scroll area holding `form`, scrolling either way when its
// window is smaller than the form.
QScrollArea* MakeFormScroller(QWidget* form, QWidget* parent);

// Gives `window` the size that shows all of `scroller`'s form (or, with no
// scroller, its own preferred size) as far as its room allows, and moves it
// into the room.
void FitToRoom(QWidget* window, QScrollArea* scroller = nullptr);

// Shrinks `window` to its room when it is larger, and moves it inside.
void KeepInRoom(QWidget* window);
