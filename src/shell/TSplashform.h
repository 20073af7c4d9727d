#pragma once
// TSplashform: the About box. A fixed dialog kept above other windows with the
// product picture, the version lines and an OK button.

#include <QDialog>

class QLabel;
class QPushButton;

class TSplashform : public QDialog
{
    Q_OBJECT
public:
    explicit TSplashform(QWidget* parent = nullptr);

    QLabel* ProductPicture = nullptr;
    QLabel* VersionLabel = nullptr;
    QLabel* PlatformLabel = nullptr;
    QPushButton* Okbutton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
