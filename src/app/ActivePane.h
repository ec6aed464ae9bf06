#pragma once
// Which of the main window's two text panes holds the keyboard. The
// terminal is disabled while no serial link is up, so it can be the active
// pane only with a link; the active pane is always the one with the focus.

enum class PaneRole { Terminal, Console };

// F6 and Shift+F6: the other pane, if it may become active.
PaneRole SwitchedPane(PaneRole active, bool serialLinkUp);

// The active pane after the serial link came up or went: the terminal
// hands the keyboard back to the console when its link goes.
PaneRole PaneAfterLinkChange(PaneRole active, bool serialLinkUp);
