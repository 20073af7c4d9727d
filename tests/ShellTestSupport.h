#pragma once
// The main window as the window tests start it: shown, through its first
// activation, active, with the focus in the design area.

#include "shell/TQMMainScreen.h"
#include "surface/TGQuillmarkPanel.h"

#include <memory>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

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

// Drags out an object with a drawing tool's button, as a user does (r in
// panel coordinates); a dialog the drop opens is the caller's to answer.
inline void DrawWithTool(TQMMainScreen& w, QToolButton* tool, QRect r)
{
    QTest::mouseClick(tool, Qt::LeftButton);
    QTest::mousePress(w.LabelPanel, Qt::LeftButton, {}, r.topLeft());
    QTest::mouseMove(w.LabelPanel, r.bottomRight());
    QTest::mouseRelease(w.LabelPanel, Qt::LeftButton, {}, r.bottomRight());
}

} // namespace qmtest
