#include "shell/TSplashform.h"

#include "platform/ButtonPictures.h"
#include "platform/Version.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TSplashform::TSplashform(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Splashform"));
    setWindowTitle(QStringLiteral("About Quillmark"));
    setModal(true);

    ProductPicture = new QLabel(this);
    ProductPicture->setObjectName(QStringLiteral("ProductPicture"));
    ProductPicture->setPixmap(qm::ProductPicture(devicePixelRatioF()));

    auto* title = new QLabel(QStringLiteral("Quillmark II"), this);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    title->setFont(big);

    VersionLabel = new QLabel(QStringLiteral("Version ") + QLatin1String(qm::kVersion), this);
    VersionLabel->setObjectName(QStringLiteral("VersionLabel"));
    PlatformLabel = new QLabel(QStringLiteral("for Linux"), this);
    PlatformLabel->setObjectName(QStringLiteral("PlatformLabel"));

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    Okbutton = new QPushButton(QStringLiteral("OK"), this);
    Okbutton->setObjectName(QStringLiteral("Okbutton"));
    Okbutton->setDefault(true);
    connect(Okbutton, &QPushButton::clicked, this, &QDialog::accept);

    auto* text = new QVBoxLayout;
    text->addWidget(title);
    text->addWidget(VersionLabel);
    text->addWidget(PlatformLabel);
    text->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(ProductPicture, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Okbutton);
    buttons->addStretch();
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(line);
    all->addLayout(buttons);
    setFixedSize(sizeHint());
}

void TSplashform::showEvent(QShowEvent* event)
{
    // Drawn again at the pixels of the screen the box opens on.
    if (ProductPicture->pixmap().devicePixelRatio() != devicePixelRatioF())
        ProductPicture->setPixmap(qm::ProductPicture(devicePixelRatioF()));
    QDialog::showEvent(event);
}
