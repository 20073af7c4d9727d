#pragma once
// The two message boxes every window uses. Text and caption are cut to 255
// characters; "\r\n" line breaks show as line breaks.

#include <QString>

class QWidget;

namespace qm {

// Yes/No box with the question icon; true when the user chose Yes.
bool ShowQuestion(const QString& Text, const QString& Caption);
// Yes/No/Cancel box with the question icon, for questions whose command the
// user may also call off; closing the box (Esc) is Cancel.
enum class TQuestionAnswer
{
    Yes,
    No,
    Cancel
};
TQuestionAnswer ShowQuestionWithCancel(const QString& Text, const QString& Caption);
// OK box with the caption "Information" and the information icon.
void ShowInformation(const QString& Text);
// The application's general error handling: the error's text in a box.
void ShowError(const QString& Text);
// OK box with the caption "Error" and the error icon, for a failure the
// user is told about in the program's own words.
void ShowErrorBox(const QString& Text);

// The parent used for message boxes (the main window); null = active window.
void SetMessageParent(QWidget* parent);

} // namespace qm
