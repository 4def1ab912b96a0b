#pragma once

class QMainWindow;

// The keyboard reaches the menu bar of the window as on the Linux desktops: F10 opens the first menu,
// and Alt alone (Qt's own) moves the focus to the bar. The item the keyboard has made current is drawn
// highlighted: the Fusion style marks it only while its menu is open, so that the focus on the bar
// would not show.
void InstallMenuBarKeys(QMainWindow& window);
