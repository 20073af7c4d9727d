#include "objects/TGetCounter.h"

#include "platform/TDialogButtonBar.h"
#include "platform/TSpinEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TGetCounter::TGetCounter(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GetCounter"));
    setWindowTitle(QStringLiteral("Counter"));
    setModal(true);

    auto label = [this](const char* name, const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        if (buddy)
            l->setBuddy(buddy);
        return l;
    };
    auto spin = [this](const char* name) {
        auto* s = new qm::TSpinEdit(this);
        s->setObjectName(QLatin1String(name));
        return s;
    };

    TextBefore = new QLineEdit(this);
    TextBefore->setObjectName(QStringLiteral("TextBefore"));
    TextBefore->setMinimumWidth(200);
    StartingNumber = spin("StartingNumber");
    StartingNumber->SetNoLimits();
    RepeatFor = spin("RepeatFor");
    RepeatFor->SetRange(1, 999);
    TextAfter = new QLineEdit(this);
    TextAfter->setObjectName(QStringLiteral("TextAfter"));
    LeadingZeros = spin("LeadingZeros");
    LeadingZeros->SetRange(0, 9);
    // One digit: the field takes 0 to 9 only.
    LeadingZeros->Edit()->setMaxLength(1);
    LeadingZeros->setFixedWidth(40);

    TextBeforeLabel = label("TextBeforeLabel", QStringLiteral("Text  before"), TextBefore);
    StartingNumberLabel =
        label("StartingNumberLabel", QStringLiteral("Starting Number"), StartingNumber);
    RepeatForLabel =
        label("RepeatForLabel", QStringLiteral("Repeat number for #of  labels?"), RepeatFor);
    TextAfterLabel = label("TextAfterLabel", QStringLiteral("Text after"), TextAfter);
    LeadingZerosLabel =
        label("LeadingZerosLabel", QStringLiteral("Leading zeros to "), LeadingZeros);
    DigitsLabel = label("DigitsLabel", QStringLiteral("digits"), nullptr);

    ButtonBar = new qm::TDialogButtonBar(this, HelpContext);
    ButtonBar->SetButtonTexts(QStringLiteral("Click to accept and return to the previous screen"),
                              QStringLiteral("Click to cancel and return to the previous screen"),
                              QStringLiteral("Click to bring up Windows Help for the program"));
    qm::TWhatsThis& help = ButtonBar->WhatsThis();
    help.Add(TextBefore, QStringLiteral("Enter the text to print before the counter value.\n\n"
                                        "(be sure to include a space after the text if desired)"));
    help.Add(TextAfter, QStringLiteral("Enter the text to print after the counter value.\n\n"
                                       "(be sure to include a space before the text if desired)"));
    help.Add(StartingNumber, QStringLiteral("Enter the starting counter number here"));
    help.Add(
        RepeatFor,
        QStringLiteral("Enter the number of labels to print before increasing the counter number"));
    // Their captions explain them too.
    help.Add(StartingNumberLabel, help.TextFor(StartingNumber));
    help.Add(RepeatForLabel, help.TextFor(RepeatFor));
    help.Add(LeadingZeros, QStringLiteral("To have the counter number padded with leading zeros, "
                                          "enter the number of digits to pad "
                                          "here. \n\nFor example, a counter value of 12 with "
                                          "leading zeros padded to 4 digits would "
                                          "be \"0012\", and with no zero padding would be \"12\""));
    connect(ButtonBar->OKButton, &QPushButton::clicked, this, &TGetCounter::OKButtonClick);
    connect(ButtonBar->Cancelbutton, &QPushButton::clicked, this, &TGetCounter::CancelbuttonClick);

    auto* zeros = new QHBoxLayout;
    zeros->setSpacing(6);
    zeros->addWidget(LeadingZeros);
    zeros->addWidget(DigitsLabel);
    zeros->addStretch();
    auto* fields = new QGridLayout;
    fields->setContentsMargins(12, 12, 12, 12);
    fields->setHorizontalSpacing(10);
    fields->addWidget(TextBeforeLabel, 0, 0);
    fields->addWidget(TextBefore, 0, 1);
    fields->addWidget(StartingNumberLabel, 1, 0);
    fields->addWidget(StartingNumber, 1, 1);
    fields->addWidget(RepeatForLabel, 2, 0);
    fields->addWidget(RepeatFor, 2, 1);
    fields->addWidget(TextAfterLabel, 3, 0);
    fields->addWidget(TextAfter, 3, 1);
    fields->addWidget(LeadingZerosLabel, 4, 0);
    fields->addLayout(zeros, 4, 1);
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->setSpacing(0);
    all->addLayout(fields);
    all->addWidget(ButtonBar);

    TextBefore->setFocus();
    setFixedSize(sizeHint());
    qm::CenterOverMainForm(this);
}

void TGetCounter::OKButtonClick()
{
    // A number still being typed counts as it stands.
    StartingNumber->TakeValue();
    RepeatFor->TakeValue();
    LeadingZeros->TakeValue();
    // This ends exec, after which the opener reads the fields, so the typed numbers must have been
    // taken before.
    accept();
}

void TGetCounter::CancelbuttonClick()
{
    // The fields are not put back, so the opener has to check the result of exec before it reads
    // them.
    reject();
}
