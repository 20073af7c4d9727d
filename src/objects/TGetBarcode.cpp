#include "objects/TGetBarcode.h"

#include "platform/TDialogButtonBar.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kSampleWidth = 260;
constexpr int kSampleHeight = 130;
} // namespace

TGetBarcode::TGetBarcode(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GetBarcode"));
    setWindowTitle(QStringLiteral("Barcode Properties"));
    setModal(true);

    auto label = [this](const char* name, const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setBuddy(buddy);
        return l;
    };

    SymbologyCombo = new QComboBox(this);
    SymbologyCombo->setObjectName(QStringLiteral("SymbologyCombo"));
    for (int s = 0; s < qm::kBarcodeSymbologyCount; ++s)
        SymbologyCombo->addItem(qm::TBarcodeSymbol::DisplayName(s));
    DataEdit = new QLineEdit(this);
    DataEdit->setObjectName(QStringLiteral("DataEdit"));
    DataEdit->setMinimumWidth(260);
    MessageLabel = new QLabel(this);
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    MessageLabel->setWordWrap(true);
    MessageLabel->setMinimumHeight(32);
    ShowTextCheck = new QCheckBox(QStringLiteral("&Show the text under the bars"), this);
    ShowTextCheck->setObjectName(QStringLiteral("ShowTextCheck"));
    BarColorButton = new QPushButton(QStringLiteral("&Bar Color..."), this);
    BarColorButton->setObjectName(QStringLiteral("BarColorButton"));
    BackColorButton = new QPushButton(QStringLiteral("Bac&kground Color..."), this);
    BackColorButton->setObjectName(QStringLiteral("BackColorButton"));
    TransparentCheck = new QCheckBox(QStringLiteral("&Transparent background"), this);
    TransparentCheck->setObjectName(QStringLiteral("TransparentCheck"));
    ErrorLevelCombo = new QComboBox(this);
    ErrorLevelCombo->setObjectName(QStringLiteral("ErrorLevelCombo"));
    ErrorLevelCombo->addItems({QStringLiteral("Low"), QStringLiteral("Medium"),
                               QStringLiteral("Quartile"), QStringLiteral("High")});
    AngleCombo = new QComboBox(this);
    AngleCombo->setObjectName(QStringLiteral("AngleCombo"));
    AngleCombo->addItems({QStringLiteral("None"), QStringLiteral("90 Degrees"),
                          QStringLiteral("180 Degrees"), QStringLiteral("270 Degrees")});
    Sample = new QLabel(this);
    Sample->setObjectName(QStringLiteral("Sample"));
    Sample->setFixedSize(kSampleWidth, kSampleHeight);
    Sample->setAlignment(Qt::AlignCenter);
    Sample->setFrameShape(QFrame::Box);

    SymbologyLabel = label("SymbologyLabel", QStringLiteral("S&ymbology"), SymbologyCombo);
    DataLabel = label("DataLabel", QStringLiteral("&Data"), DataEdit);
    ErrorLevelLabel =
        label("ErrorLevelLabel", QStringLiteral("&Error correction"), ErrorLevelCombo);
    AngleLabel = label("AngleLabel", QStringLiteral("&Rotation"), AngleCombo);

    ButtonBar = new qm::TDialogButtonBar(this, HelpContext);
    ButtonBar->SetButtonTexts(QStringLiteral("Click to accept and return to the previous screen"),
                              QStringLiteral("Click to cancel and return to the previous screen"),
                              QStringLiteral("Click to bring up Windows Help for the program"));
    qm::TWhatsThis& help = ButtonBar->WhatsThis();
    help.Add(SymbologyCombo,
             QStringLiteral("Choose the kind of barcode. Retail codes (EAN, UPC) take digits "
                            "only; 2D codes (QR Code, Data Matrix, PDF417, Aztec) take any text."));
    help.Add(DataEdit,
             QStringLiteral("Enter what the barcode holds. It is checked as you type: when the "
                            "chosen barcode cannot hold it, the reason shows below and the label "
                            "shows the reason instead of bars; nothing is printed for it."));
    help.Add(MessageLabel, QStringLiteral("Why the data cannot be encoded, when it cannot."));
    help.Add(ShowTextCheck,
             QStringLiteral("Check to print the data as text under the bars of a 1D barcode."));
    help.Add(BarColorButton,
             QStringLiteral("Click to choose the colour of the bars. Dark bars on a light "
                            "background scan best."));
    help.Add(BackColorButton, QStringLiteral("Click to choose the colour behind the bars."));
    help.Add(TransparentCheck,
             QStringLiteral("Check to let the label show through behind the bars."));
    help.Add(ErrorLevelCombo,
             QStringLiteral("How much of a damaged QR Code, PDF417 or Aztec code can still be "
                            "read. Higher levels make the code larger."));
    help.Add(AngleCombo, QStringLiteral("Turn the barcode on the label, counter-clockwise."));
    help.Add(Sample, QStringLiteral("The barcode as it will look with these settings."));
    help.Add(SymbologyLabel, help.TextFor(SymbologyCombo));
    help.Add(DataLabel, help.TextFor(DataEdit));
    help.Add(ErrorLevelLabel, help.TextFor(ErrorLevelCombo));
    help.Add(AngleLabel, help.TextFor(AngleCombo));

    connect(ButtonBar->OKButton, &QPushButton::clicked, this, &TGetBarcode::OKButtonClick);
    connect(ButtonBar->Cancelbutton, &QPushButton::clicked, this, &TGetBarcode::CancelbuttonClick);
    connect(BarColorButton, &QPushButton::clicked, this, &TGetBarcode::BarColorButtonClick);
    connect(BackColorButton, &QPushButton::clicked, this, &TGetBarcode::BackColorButtonClick);
    connect(SymbologyCombo, &QComboBox::currentIndexChanged, this, &TGetBarcode::UpdateSample);
    connect(DataEdit, &QLineEdit::textChanged, this, &TGetBarcode::UpdateSample);
    connect(ShowTextCheck, &QCheckBox::toggled, this, &TGetBarcode::UpdateSample);
    connect(TransparentCheck, &QCheckBox::toggled, this, &TGetBarcode::UpdateSample);
    connect(ErrorLevelCombo, &QComboBox::currentIndexChanged, this, &TGetBarcode::UpdateSample);
    connect(AngleCombo, &QComboBox::currentIndexChanged, this, &TGetBarcode::UpdateSample);

    auto* fields = new QGridLayout;
    fields->setContentsMargins(12, 12, 12, 12);
    fields->setHorizontalSpacing(10);
    int row = 0;
    fields->addWidget(SymbologyLabel, row, 0);
    fields->addWidget(SymbologyCombo, row++, 1);
    fields->addWidget(DataLabel, row, 0);
    fields->addWidget(DataEdit, row++, 1);
    fields->addWidget(MessageLabel, row++, 1);
    fields->addWidget(ShowTextCheck, row++, 1);
    fields->addWidget(BarColorButton, row, 0);
    fields->addWidget(BackColorButton, row++, 1, Qt::AlignLeft);
    fields->addWidget(TransparentCheck, row++, 1);
    fields->addWidget(ErrorLevelLabel, row, 0);
    fields->addWidget(ErrorLevelCombo, row++, 1);
    fields->addWidget(AngleLabel, row, 0);
    fields->addWidget(AngleCombo, row++, 1);
    fields->addWidget(Sample, row++, 0, 1, 2, Qt::AlignCenter);
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->setSpacing(0);
    all->addLayout(fields);
    all->addWidget(ButtonBar);

    SetValues(qm::bcCode128, QStringLiteral("12345678"), true, qm::clBlack, qm::clWhite, false,
              qm::elMedium, 0);
    DataEdit->setFocus();
    setFixedSize(sizeHint());
    qm::CenterOverMainForm(this);
}

void TGetBarcode::SetValues(qm::TBarcodeSymbology Symbology, const QString& Data, bool ShowText,
                            qm::TColor BarColor, qm::TColor BackColor, bool Transparent,
                            qm::TBarcodeErrorLevel ErrorLevel, int Angle)
{
    const QSignalBlocker a(SymbologyCombo), b(DataEdit), c(ShowTextCheck), d(TransparentCheck),
        e(ErrorLevelCombo), f(AngleCombo);
    SymbologyCombo->setCurrentIndex(Symbology);
    DataEdit->setText(Data);
    ShowTextCheck->setChecked(ShowText);
    m_barColor = BarColor;
    m_backColor = BackColor;
    TransparentCheck->setChecked(Transparent);
    ErrorLevelCombo->setCurrentIndex(ErrorLevel);
    AngleCombo->setCurrentIndex(std::clamp(Angle / 90, 0, 3));
    UpdateSample();
}

qm::TBarcodeSymbology TGetBarcode::Symbology() const
{
    return qm::TBarcodeSymbology(std::max(0, SymbologyCombo->currentIndex()));
}

QString TGetBarcode::Data() const
{
    return DataEdit->text();
}

bool TGetBarcode::ShowText() const
{
    return ShowTextCheck->isChecked();
}

bool TGetBarcode::Transparent() const
{
    return TransparentCheck->isChecked();
}

qm::TBarcodeErrorLevel TGetBarcode::ErrorLevel() const
{
    return qm::TBarcodeErrorLevel(std::max(0, ErrorLevelCombo->currentIndex()));
}

int TGetBarcode::Angle() const
{
    return std::max(0, AngleCombo->currentIndex()) * 90;
}

void TGetBarcode::ShowColor(QPushButton* Button, qm::TColor Color)
{
    QPixmap swatch(14, 14);
    swatch.fill(qm::ColorToQColor(Color));
    Button->setIcon(QIcon(swatch));
}

void TGetBarcode::UpdateSample()
{
    const qm::TBarcodeSymbology symbology = Symbology();
    m_sample.Encode(symbology, Data(), ShowText(), ErrorLevel());
    const bool levels = qm::TBarcodeSymbol::HasErrorLevel(symbology);
    ErrorLevelCombo->setEnabled(levels);
    ErrorLevelLabel->setEnabled(levels);
    ShowTextCheck->setEnabled(!qm::TBarcodeSymbol::Is2D(symbology));
    MessageLabel->setText(m_sample.Valid() ? QString() : m_sample.Message());
    ShowColor(BarColorButton, m_barColor);
    ShowColor(BackColorButton, m_backColor);

    QImage image(kSampleWidth - 2, kSampleHeight - 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(palette().color(QPalette::Window));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(image.rect()).adjusted(8, 8, -8, -8);
    m_sample.Draw(painter, box, Angle(), qm::ColorToQColor(m_barColor),
                  qm::ColorToQColor(m_backColor), Transparent(), false);
    if (!m_sample.Valid()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, m_sample.Reason());
    }
    painter.end();
    Sample->setPixmap(QPixmap::fromImage(image));
}

void TGetBarcode::BarColorButtonClick()
{
    const QColor chosen = QColorDialog::getColor(qm::ColorToQColor(m_barColor), this);
    if (!chosen.isValid())
        return;
    m_barColor = qm::QColorToColor(chosen);
    UpdateSample();
}

void TGetBarcode::BackColorButtonClick()
{
    const QColor chosen = QColorDialog::getColor(qm::ColorToQColor(m_backColor), this);
    if (!chosen.isValid())
        return;
    m_backColor = qm::QColorToColor(chosen);
    UpdateSample();
}

void TGetBarcode::OKButtonClick()
{
    accept();
}

void TGetBarcode::CancelbuttonClick()
{
    reject();
}
