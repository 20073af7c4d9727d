#include "platform/MessageBoxes.h"

#include "platform/LineBreaks.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace qm {

namespace {

constexpr int kMaxMessageLength = 255;

QPointer<QWidget>& messageParent()
{
    static QPointer<QWidget> parent;
    return parent;
}

// Message texts are cut to 255 characters first and only then have their
// "\r\n" and "\r" breaks turned into the line breaks Qt shows, so the cut falls
// where it falls on the original text.
QString displayed(const QString& text)
{
    return ShownLineBreaks(text.left(kMaxMessageLength));
}

int showBox(QMessageBox::Icon icon, const QString& text, const QString& caption,
            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QWidget* parent = messageParent();
    if (!parent)
        parent = QApplication::activeWindow();
    QMessageBox box(icon, displayed(caption), displayed(text), buttons, parent);
    box.setTextFormat(Qt::PlainText); // file names with "<" are not markup
    box.setDefaultButton(defaultButton);
    return box.exec();
}

} // namespace

bool ShowQuestion(const QString& Text, const QString& Caption)
{
    return showBox(QMessageBox::Question, Text, Caption, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::Yes) == QMessageBox::Yes;
}

TQuestionAnswer ShowQuestionWithCancel(const QString& Text, const QString& Caption)
{
    switch (showBox(QMessageBox::Question, Text, Caption,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
    case QMessageBox::Yes:
        return TQuestionAnswer::Yes;
    case QMessageBox::No:
        return TQuestionAnswer::No;
    default:
        return TQuestionAnswer::Cancel;
    }
}

void ShowInformation(const QString& Text)
{
    showBox(QMessageBox::Information, Text, QStringLiteral("Information"), QMessageBox::Ok,
            QMessageBox::Ok);
}

void ShowError(const QString& Text)
{
    showBox(QMessageBox::Warning, Text, QStringLiteral("Quillmark"), QMessageBox::Ok,
            QMessageBox::Ok);
}

void ShowErrorBox(const QString& Text)
{
    showBox(QMessageBox::Critical, Text, QStringLiteral("Error"), QMessageBox::Ok, QMessageBox::Ok);
}

void SetMessageParent(QWidget* parent)
{
    messageParent() = parent;
}

} // namespace qm
