#include "platform/MainForm.h"

#include <QPointer>
#include <QWidget>

namespace qm {

namespace {

QPointer<QWidget>& MainFormPointer()
{
    static QPointer<QWidget> form;
    return form;
}

} // namespace

QWidget* MainForm()
{
    return MainFormPointer().data();
}

void SetMainForm(QWidget* Form)
{
    MainFormPointer() = Form;
}

} // namespace qm
