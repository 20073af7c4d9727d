#include "surface/TPositionSize.h"

#include "document/TLabelLayout.h"
#include "platform/IniFile.h"
#include "platform/MessageBoxes.h"
#include "platform/TDialogButtonBar.h"

#include <cmath>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString UnitsSection = QStringLiteral("Position and Size");
const QString UnitsKey = QStringLiteral("Units");
const QString InchesValue = QStringLiteral("in");
const QString MillimetresValue = QStringLiteral("mm");

constexpr double MillimetresPerInch = 25.4;

double InchesPerUnit(TPositionSize::TUnit Unit)
{
    return Unit == TPositionSize::TUnit::Inches ? 1.0 : 1.0 / MillimetresPerInch;
}

} // namespace

TPositionSize::TPositionSize(QString PreferencesFile, QWidget* parent)
    : QDialog(parent), m_preferencesFile(std::move(PreferencesFile))
{
    setObjectName(QStringLiteral("PositionSize"));
    setWindowTitle(QStringLiteral("Position and Size"));
    setModal(true);

    auto field = [this](const char* name) {
        auto* s = new QDoubleSpinBox(this);
        s->setObjectName(QLatin1String(name));
        s->setMinimumWidth(110);
        s->setAccelerated(true);
        return s;
    };
    auto label = [this](const char* name, const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setBuddy(buddy);
        return l;
    };
    LeftEdit = field("LeftEdit");
    TopEdit = field("TopEdit");
    WidthEdit = field("WidthEdit");
    HeightEdit = field("HeightEdit");
    LeftLabel = label("LeftLabel", QStringLiteral("&Left:"), LeftEdit);
    TopLabel = label("TopLabel", QStringLiteral("&Top:"), TopEdit);
    WidthLabel = label("WidthLabel", QStringLiteral("&Width:"), WidthEdit);
    HeightLabel = label("HeightLabel", QStringLiteral("&Height:"), HeightEdit);

    UnitsBox = new QGroupBox(QStringLiteral("Units"), this);
    UnitsBox->setObjectName(QStringLiteral("UnitsBox"));
    InchesButton = new QRadioButton(QStringLiteral("&Inches"), UnitsBox);
    InchesButton->setObjectName(QStringLiteral("InchesButton"));
    MillimetresButton = new QRadioButton(QStringLiteral("&Millimetres"), UnitsBox);
    MillimetresButton->setObjectName(QStringLiteral("MillimetresButton"));
    auto* units = new QVBoxLayout(UnitsBox);
    units->addWidget(InchesButton);
    units->addWidget(MillimetresButton);
    connect(InchesButton, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            SetUnit(TUnit::Inches);
    });
    connect(MillimetresButton, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            SetUnit(TUnit::Millimetres);
    });

    SeveralNote = new QLabel(this);
    SeveralNote->setObjectName(QStringLiteral("SeveralNote"));
    SeveralNote->setWordWrap(true);
    SeveralNote->hide();

    ButtonBar = new qm::TDialogButtonBar(this, HelpContext);
    ButtonBar->SetButtonTexts(
        QStringLiteral("Click to move and size the objects and return to the label"),
        QStringLiteral("Click to leave the objects as they are and return to the label"),
        QStringLiteral("Click to bring up Windows Help for the program"));
    qm::TWhatsThis& help = ButtonBar->WhatsThis();
    const QString beyond =
        QStringLiteral("\n\nA value beyond the label is allowed, as when you drag an object.");
    help.Add(LeftEdit, QStringLiteral("Enter the distance of the objects' left edge from the left "
                                      "edge of the label.") +
                           beyond);
    help.Add(TopEdit, QStringLiteral("Enter the distance of the objects' top edge from the top "
                                     "edge of the label.") +
                          beyond);
    help.Add(WidthEdit, QStringLiteral("Enter the width of the object.\n\nWith several objects "
                                       "selected, each object gets the width you enter; leave "
                                       "the field as it is to keep their own widths."));
    help.Add(HeightEdit, QStringLiteral("Enter the height of the object.\n\nWith several "
                                        "objects selected, each object gets the height you "
                                        "enter; leave the field as it is to keep their own "
                                        "heights."));
    for (const auto& [caption, edit] : {std::pair{LeftLabel, LeftEdit},
                                        {TopLabel, TopEdit},
                                        {WidthLabel, WidthEdit},
                                        {HeightLabel, HeightEdit}})
        help.Add(caption, help.TextFor(edit));
    const QString unitText = QStringLiteral(
        "Choose whether the lengths are shown and entered in inches or in millimetres. "
        "Quillmark remembers your choice.");
    help.Add(InchesButton, unitText);
    help.Add(MillimetresButton, unitText);
    help.Add(UnitsBox, unitText);
    connect(ButtonBar->OKButton, &QPushButton::clicked, this, &TPositionSize::OKButtonClick);
    connect(ButtonBar->Cancelbutton, &QPushButton::clicked, this,
            &TPositionSize::CancelbuttonClick);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->addWidget(LeftLabel, 0, 0);
    grid->addWidget(LeftEdit, 0, 1);
    grid->addWidget(TopLabel, 1, 0);
    grid->addWidget(TopEdit, 1, 1);
    grid->addWidget(WidthLabel, 2, 0);
    grid->addWidget(WidthEdit, 2, 1);
    grid->addWidget(HeightLabel, 3, 0);
    grid->addWidget(HeightEdit, 3, 1);
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    row->addLayout(grid);
    row->addWidget(UnitsBox, 0, Qt::AlignTop);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 12, 12, 12);
    body->setSpacing(10);
    body->addLayout(row);
    body->addWidget(SeveralNote);
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->setSpacing(0);
    all->addLayout(body);
    all->addWidget(ButtonBar);

    // Tab order: the four fields, the units, the buttons.
    setTabOrder(LeftEdit, TopEdit);
    setTabOrder(TopEdit, WidthEdit);
    setTabOrder(WidthEdit, HeightEdit);
    setTabOrder(HeightEdit, InchesButton);

    m_unit = ReadUnit(m_preferencesFile);
    (m_unit == TUnit::Inches ? InchesButton : MillimetresButton)->setChecked(true);
    ApplyUnitToFields();
    ShowArea();
    LeftEdit->setFocus();
    LeftEdit->selectAll();
    qm::CenterOverMainForm(this);
}

std::array<QDoubleSpinBox*, 4> TPositionSize::Fields() const
{
    return {LeftEdit, TopEdit, WidthEdit, HeightEdit};
}

TPositionSize::TUnit TPositionSize::ReadUnit(const QString& PreferencesFile)
{
    const QString value =
        qm::TIniFile(PreferencesFile).ReadString(UnitsSection, UnitsKey, InchesValue);
    return value.compare(MillimetresValue, Qt::CaseInsensitive) == 0 ? TUnit::Millimetres
                                                                     : TUnit::Inches;
}

void TPositionSize::SetArea(const QRect& Area, int ObjectCount)
{
    m_area = Area;
    if (ObjectCount > 1) {
        SeveralNote->setText(
            QStringLiteral("%1 objects: Left and Top move them together; a Width or Height "
                           "you change is given to each.")
                .arg(ObjectCount));
        SeveralNote->show();
    } else {
        SeveralNote->hide();
    }
    ShowArea();
    setFixedSize(sizeHint());
}

void TPositionSize::ApplyUnitToFields()
{
    const bool inches = m_unit == TUnit::Inches;
    const double most = MostInches / InchesPerUnit(m_unit);
    const QString suffix = inches ? QStringLiteral(" in") : QStringLiteral(" mm");
    for (QDoubleSpinBox* f : Fields()) {
        // Three places in inches and two in millimetres tell every design
        // pixel apart (1/96 inch is 0.0104 inch, 0.26 mm).
        f->setDecimals(inches ? 3 : 2);
        f->setSingleStep(inches ? 0.01 : 0.1);
        f->setSuffix(suffix);
        f->setRange(f == WidthEdit || f == HeightEdit ? 0.0 : -most, most);
    }
}

void TPositionSize::ShowArea()
{
    const double perPixel = 1.0 / (PixelsPerInch * InchesPerUnit(m_unit));
    const int pixels[] = {m_area.x(), m_area.y(), m_area.width(), m_area.height()};
    const std::array<QDoubleSpinBox*, 4> fields = Fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fields[i]->setValue(pixels[i] * perPixel);
        m_shown[i] = fields[i]->value();
    }
    m_edited = {};
}

bool TPositionSize::Edited(std::size_t Field) const
{
    // A spin box reports a value on Enter whether it changed or not: a field
    // counts as changed when it no longer holds the figure shown.
    return m_edited[Field] || Fields()[Field]->value() != m_shown[Field];
}

void TPositionSize::SetUnit(TUnit Value)
{
    if (Value == m_unit)
        return;
    // The lengths typed so far, shown in the other unit; the others shown
    // afresh from the rectangle, not from their rounded figures.
    const std::array<QDoubleSpinBox*, 4> fields = Fields();
    const int pixels[] = {m_area.x(), m_area.y(), m_area.width(), m_area.height()};
    std::array<double, 4> inches{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fields[i]->interpretText();
        m_edited[i] = Edited(i);
        inches[i] = m_edited[i] ? fields[i]->value() * InchesPerUnit(m_unit)
                                : double(pixels[i]) / PixelsPerInch;
    }
    m_unit = Value;
    (m_unit == TUnit::Inches ? InchesButton : MillimetresButton)->setChecked(true);
    ApplyUnitToFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fields[i]->setValue(inches[i] / InchesPerUnit(m_unit));
        m_shown[i] = m_edited[i] ? std::nan("") : fields[i]->value();
    }
}

TPositionSize::TChanged TPositionSize::Changed() const
{
    const std::array<QDoubleSpinBox*, 4> fields = Fields();
    std::array<std::optional<int>, 4> values;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (Edited(i))
            values[i] = qm::DesignPixels(fields[i]->value() * InchesPerUnit(m_unit), PixelsPerInch);
    return TChanged{values[0], values[1], values[2], values[3]};
}

void TPositionSize::OKButtonClick()
{
    // A number still being typed counts as it stands.
    for (QDoubleSpinBox* f : Fields())
        f->interpretText();
    if (ReadUnit(m_preferencesFile) != m_unit) {
        try {
            qm::TIniFile ini(m_preferencesFile);
            ini.WriteString(UnitsSection, UnitsKey,
                            m_unit == TUnit::Inches ? InchesValue : MillimetresValue);
        } catch (const qm::TIniWriteError& e) {
            qm::ShowError(QString::fromUtf8(e.what()));
        }
    }
    accept();
}

void TPositionSize::CancelbuttonClick()
{
    reject();
}
