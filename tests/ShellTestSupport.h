#pragma once
// The main window as the window tests start it: shown, through its first
// activation, active, with the focus in the design area.

#include "shell/TQMMainScreen.h"

#include <memory>
#include <QScrollArea>
#include <QTest>

namespace qmtest {

inline std::unique_ptr<TQMMainScreen> StartMainWindow(const QString& StartupFile = {})
{
    auto w = std::make_unique<TQMMainScreen>();
    w->StartupFile = StartupFile;
    w->show();
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT(w->FirstActivationDone(), 10000);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->ScrollBox1->setFocus();
        QTRY_VERIFY(w->ScrollBox1->hasFocus());
    }();
    return w;
}

} // namespace qmtest
