#pragma once
// Window placement shared by every window: centring a dialog over the main
// window, and restoring and storing a window's size and position in the
// preferences file, one section per window class and screen resolution
// ("TQMMainScreen_Placement", "TQMMainScreen_Placement120").

#include <QRect>
#include <QString>

class QWidget;

namespace qm {

class TIniFile;

// The class name without namespace, as placement sections use it.
QString WindowClassName(const QWidget* window);
QString PlacementSection(const QWidget* window);

// Centres window on the screen when it is the main window or the main window
// is maximised, else over the main window.
void CenterForm(QWidget* window, const QWidget* mainWindow);

// The stored edges (right and bottom exclusive, as the preferences hold them)
// with the right and bottom edges pulled back onto a screen of the given
// size, then a left or top edge off the screen put on it.
QRect PulledOntoScreen(int storedLeft, int storedTop, int storedRight, int storedBottom,
                       const QSize& screen);

// Lets events run until a shown window is exposed (at most two seconds), so
// that its window manager frame is known; the placement is the outer frame.
void WaitForWindowFrame(QWidget* window);

void LoadWindowPlacement(QWidget* window, const QWidget* mainWindow, TIniFile& ini);
void SaveWindowPlacement(const QWidget* window, TIniFile& ini);

} // namespace qm
