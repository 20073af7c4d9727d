#pragma once
// TApplication: the QApplication with the program's general error handling.
// An error that a command does not handle itself ends that command; its text
// is shown in a message box and the program goes on running.

#include <QApplication>

namespace qm {

class TApplication : public QApplication
{
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace qm
