#pragma once
// TGetLabelText: the "Text" dialog in which the caption of a text object is
// typed. The opener presets Edit1 with the caption and, after OK, takes its
// text back as it stands (an empty text included); Cancel hands nothing back.
// The button bar along the bottom gives "Ok", "Cancel", "Help" (topic 40004)
// and the help pointer; the edit box and the buttons explain themselves
// through "What's this?".

#include <QDialog>

class QLabel;
class QLineEdit;

namespace qm {
class TDialogButtonBar;
}

class TGetLabelText : public QDialog
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 40004;

    explicit TGetLabelText(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    qm::TDialogButtonBar* ButtonBar = nullptr;

private:
    void OKButtonClick();
    void CancelbuttonClick();
};
