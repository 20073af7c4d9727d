#include "printing/TPrintFineTune.h"

#include "platform/MessageBoxes.h"
#include "platform/TDialogButtonBar.h"
#include "platform/TSpinButton.h"
#include "platform/WhatsThis.h"
#include "platform/WindowPlacement.h"
#include "printing/PrinterChoice.h"
#include "printing/TLabelPrinter.h"
#include "printing/TPrintJob.h"
#include "report/TReport.h"

#include <exception>
#include <memory>

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kHelpContext = 1092;

const QString kTopText =
    QStringLiteral("Increase or decrease to adjust where vertical printing starts. ");
const QString kLeftText =
    QStringLiteral("Increase or decrease to adjust where horizontal printing starts. ");
const QString kVerticalText =
    QStringLiteral("Increase or decrease to adjust vertical spacing between labels.( You may need "
                   "to adjust this if "
                   "printing \"creeps\" between the top and bottom labels.)");
const QString kHorizontalText =
    QStringLiteral("Increase or decrease to adjust horizontal spacing between labels ");
// Used for the spinner's What's This entry only; the panel itself shows kVerticalText, so a change
// of wording has to be made in both.
const QString kVerticalHelp = QStringLiteral(
    "Increase or decrease to adjust vertical spacing between labels.\n\n"
    "You may need to adjust this if printing \"creeps\" between the top and bottom labels.");

constexpr int kHeight = 395;

} // namespace

const QString TPrintFineTune::AlignmentHintText = QStringLiteral(
    "Hold it over a label sheet against the light; type the offsets the scales show.");

TPrintFineTune::TPrintFineTune(qm::TFineTuning& Settings, QWidget* parent)
    : QDialog(parent), m_settings(Settings)
{
    setObjectName(QStringLiteral("PrintFineTune"));
    setWindowTitle(QStringLiteral("Printer Fine-Tuning"));
    // CustomizeWindowHint drops the default title bar controls, so the window has a title but no
    // close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    // Has to run before anything calls ShowValues: the label pointers are null until then.
    buildWindow();
    FormCreate();
}

TPrintFineTune::~TPrintFineTune() = default;

void TPrintFineTune::buildWindow()
{
    setFont(QFont(QStringLiteral("Arial"), 9));
    setFixedSize(480, kHeight);

    struct Panel
    {
        const char* title;
        const char* spinnerName;
        qm::TSpinButton** spinner;
        const char* valueName;
        QLabel** value;
        QString explanation;
        void (TPrintFineTune::*up)();
        void (TPrintFineTune::*down)();
        QPoint at;
    };
    const Panel panels[] = {
        {"Top Margin nudge", "TopMarginSpinner", &TopMarginSpinner, "lTopMarginNudge",
         &lTopMarginNudge, kTopText, &TPrintFineTune::TopMarginSpinnerUpClick,
         &TPrintFineTune::TopMarginSpinnerDownClick, QPoint(12, 8)},
        {"Left Margin nudge", "LeftMarginSpinner", &LeftMarginSpinner, "LLeftMarginNudge",
         &LLeftMarginNudge, kLeftText, &TPrintFineTune::LeftMarginSpinnerUpClick,
         &TPrintFineTune::LeftMarginSpinnerDownClick, QPoint(246, 8)},
        {"Vertical Spacing", "VerticalSpacingSpinner", &VerticalSpacingSpinner, "LVerticalSpacing",
         &LVerticalSpacing, kVerticalText, &TPrintFineTune::VerticalSpacingSpinnerUpClick,
         &TPrintFineTune::VerticalSpacingSpinnerDownClick, QPoint(12, 151)},
        {"Horizontal Spacing", "HorizontalSpacingSpinner", &HorizontalSpacingSpinner,
         "LHorizontalSpacing", &LHorizontalSpacing, kHorizontalText,
         &TPrintFineTune::HorizontalSpacingSpinnerUpClick,
         &TPrintFineTune::HorizontalSpacingSpinnerDownClick, QPoint(246, 151)},
    };
    QFont bold(QStringLiteral("Arial"), 10);
    bold.setBold(true);
    for (const Panel& p : panels) {
        auto* frame = new QFrame(this);
        frame->setFrameShape(QFrame::Panel);
        frame->setFrameShadow(QFrame::Sunken);
        frame->setGeometry(QRect(p.at, QSize(222, 135)));
        auto* title = new QLabel(QString::fromLatin1(p.title), frame);
        title->setAlignment(Qt::AlignCenter);
        title->setAutoFillBackground(true);
        QPalette black = title->palette();
        black.setColor(QPalette::Window, Qt::black);
        black.setColor(QPalette::WindowText, Qt::white);
        title->setPalette(black);
        title->setGeometry(2, 2, 218, 18);

        *p.spinner = new qm::TSpinButton(frame);
        (*p.spinner)->setObjectName(QLatin1String(p.spinnerName));
        (*p.spinner)->setGeometry(12, 30, 18, 26);
        connect(*p.spinner, &qm::TSpinButton::UpClick, this, p.up);
        connect(*p.spinner, &qm::TSpinButton::DownClick, this, p.down);

        *p.value = new QLabel(frame);
        (*p.value)->setObjectName(QLatin1String(p.valueName));
        (*p.value)->setFont(bold);
        (*p.value)->setGeometry(40, 30, 176, 26);

        auto* text = new QLabel(p.explanation, frame);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Down to the frame's inner edge: the vertical spacing's explanation
        // takes five lines of the dialog's font.
        text->setGeometry(12, 62, 200, frame->contentsRect().bottom() + 1 - 62);
    }

    AlignmentSheetButton = new QPushButton(QStringLiteral("Print &Alignment Sheet"), this);
    AlignmentSheetButton->setObjectName(QStringLiteral("AlignmentSheetButton"));
    AlignmentSheetButton->setAutoDefault(false);
    AlignmentSheetButton->setGeometry(12, 292, 170, 26);
    connect(AlignmentSheetButton, &QPushButton::clicked, this,
            &TPrintFineTune::AlignmentSheetButtonClick);
    AlignmentHint = new QLabel(AlignmentHintText, this);
    AlignmentHint->setObjectName(QStringLiteral("AlignmentHint"));
    AlignmentHint->setGeometry(12, 322, 456, 18);

    ButtonBar = new qm::TDialogButtonBar(this, kHelpContext);
    ButtonBar->setGeometry(0, kHeight - 48, 480, 48);
    OKButton = ButtonBar->OKButton;
    Cancelbutton = ButtonBar->Cancelbutton;
    Helpbutton = ButtonBar->Helpbutton;
    MouseHelpButton = ButtonBar->MouseHelpButton;
    DefaultButton = new QPushButton(QStringLiteral("Default"), ButtonBar);
    DefaultButton->setObjectName(QStringLiteral("DefaultButton"));
    DefaultButton->setAutoDefault(false);
    if (auto* row = qobject_cast<QBoxLayout*>(ButtonBar->layout()))
        row->insertWidget(row->indexOf(Helpbutton), DefaultButton);
    connect(OKButton, &QPushButton::clicked, this, &TPrintFineTune::OKButtonClick);
    connect(Cancelbutton, &QPushButton::clicked, this, &TPrintFineTune::CancelbuttonClick);
    connect(DefaultButton, &QPushButton::clicked, this, &TPrintFineTune::DefaultButtonClick);

    ButtonBar->SetButtonTexts(
        QStringLiteral("Click to accept changes and return to the previous screen"),
        QStringLiteral("Click to cancel and return to the previous screen"),
        QStringLiteral("Click to bring up Windows Help for the program"));
    qm::TWhatsThis& help = ButtonBar->WhatsThis();
    help.Add(DefaultButton, QStringLiteral("Click here to return all values to their defaults"));
    help.Add(AlignmentSheetButton,
             QStringLiteral("Click to print a sheet of label outlines with a cross at each label's "
                            "centre and scales in 1/32 inch at two corners. ") +
                 AlignmentHintText);
    help.Add(TopMarginSpinner, kTopText);
    help.Add(LeftMarginSpinner, kLeftText);
    help.Add(VerticalSpacingSpinner, kVerticalHelp);
    help.Add(HorizontalSpacingSpinner, kHorizontalText);
}

void TPrintFineTune::FormCreate()
{
    // A copy by value, so stepping never reaches the caller's settings.
    Values = m_settings;
}

void TPrintFineTune::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs at every show and only redraws: Values is not reloaded, so edits survive hiding and
    // showing again.
    FormActivate();
}

void TPrintFineTune::FormActivate()
{
    ShowValues();
    AlignmentSheetButton->setEnabled(qm::TPrintJob::LayoutProblem(Layout).isEmpty());
}

QString TPrintFineTune::ValueText(int Value)
{
    // A value beyond the dialog's range (a hand-edited preferences file) is
    // told the same way.
    if (Value == 0)
        return QStringLiteral("None");
    // Widened before the sign is turned, because the lowest int has no positive counterpart in
    // int. For example, -3 gives "Decrease by 3/32"".
    const qint64 v = Value;
    if (v < 0)
        return QStringLiteral("Decrease by %1/32\"").arg(-v);
    return QStringLiteral("Increase by %1/32\"").arg(v);
}

void TPrintFineTune::ShowValues()
{
    lTopMarginNudge->setText(ValueText(Values.TopMarginNudge));
    LLeftMarginNudge->setText(ValueText(Values.LeftMarginNudge));
    LVerticalSpacing->setText(ValueText(Values.VerticalSpacing));
    LHorizontalSpacing->setText(ValueText(Values.HorizontalSpacing));
}

// The limit is tested before the step, so 8 stays 8. A value outside the range is not pulled in:
// 12 stays 12 here, while StepUp takes it to 11, 10 and so on.
void TPrintFineTune::StepDown(int& Value)
{
    if (Value < MaxValue)
        ++Value;
}

// The mirror of StepDown: -8 stays -8, and a stored -20 can only be moved by StepDown, one step at
// a time.
void TPrintFineTune::StepUp(int& Value)
{
    if (Value > MinValue)
        --Value;
}

void TPrintFineTune::TopMarginSpinnerUpClick()
{
    StepUp(Values.TopMarginNudge);
    ShowValues();
}
void TPrintFineTune::TopMarginSpinnerDownClick()
{
    StepDown(Values.TopMarginNudge);
    ShowValues();
}
void TPrintFineTune::LeftMarginSpinnerUpClick()
{
    StepUp(Values.LeftMarginNudge);
    ShowValues();
}
void TPrintFineTune::LeftMarginSpinnerDownClick()
{
    StepDown(Values.LeftMarginNudge);
    ShowValues();
}
void TPrintFineTune::VerticalSpacingSpinnerUpClick()
{
    StepUp(Values.VerticalSpacing);
    ShowValues();
}
void TPrintFineTune::VerticalSpacingSpinnerDownClick()
{
    StepDown(Values.VerticalSpacing);
    ShowValues();
}
void TPrintFineTune::HorizontalSpacingSpinnerUpClick()
{
    StepUp(Values.HorizontalSpacing);
    ShowValues();
}
void TPrintFineTune::HorizontalSpacingSpinnerDownClick()
{
    StepDown(Values.HorizontalSpacing);
    ShowValues();
}

void TPrintFineTune::OKButtonClick()
{
    // Written before accept(), which ends the dialog, so the caller finds the new values as soon
    // as it gets control back.
    m_settings = Values;
    accept();
}

void TPrintFineTune::CancelbuttonClick()
{
    // Nothing needs undoing, since the steps changed only Values.
    reject();
}

void TPrintFineTune::DefaultButtonClick()
{
    // Resets the dialog's copy only; Cancel afterwards still leaves the caller's settings as they
    // were.
    Values = qm::TFineTuning{};
    ShowValues();
}

void TPrintFineTune::AlignmentSheetButtonClick()
{
    const qm::TLabelLayout layout = qm::DocumentPrecision(Layout);
    const QString problem = qm::TPrintJob::LayoutProblem(layout);
    if (!problem.isEmpty()) {
        qm::ShowInformation(problem);
        return;
    }
    try {
        auto status = std::make_unique<TLabelPrinter>(this);
        status->SetGeometry(layout, Values);
        status->AlignmentSheet = true;
        status->LabelsToPrint = 1;
        status->SetUpRun(true, layout.PaperCode, qm::CurrentPrinterName());
        status->ActiveReport->SetSheetInches(QSizeF(layout.PageWidth, layout.PageHeight));
        qm::CenterForm(status.get(), this);
        status->exec();
    } catch (const std::exception& e) {
        qm::ShowError(QString::fromUtf8(e.what()));
    }
}
