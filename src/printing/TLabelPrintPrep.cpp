#include "printing/TLabelPrintPrep.h"

#include "objects/TMergeFields.h"
#include "platform/ButtonPictures.h"
#include "platform/Component.h"
#include "platform/Directories.h"
#include "platform/HelpViewer.h"
#include "platform/IniFile.h"
#include "platform/MainForm.h"
#include "platform/MessageBoxes.h"
#include "platform/Printers.h"
#include "platform/Rounding.h"
#include "platform/Screen.h"
#include "platform/TDialogButtonBar.h"
#include "platform/WhatsThis.h"
#include "platform/WindowPlacement.h"
#include "printing/PrinterChoice.h"
#include "printing/TCsvReader.h"
#include "printing/TLabelPrinter.h"
#include "printing/TMergeDataDialog.h"
#include "printing/TPreviewForm.h"
#include "report/TPageStream.h"
#include "report/TReportFiler.h"
#include "report/TReportPrinter.h"
#include "surface/TGQuillmarkPanel.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

const QColor TLabelPrintPrep::SelectedColor = QColor(255, 128, 128);
const QString TLabelPrintPrep::PdfChoiceText = QStringLiteral("PDF file\u2026");

namespace {

// Shared by the Help button and the What's This pop-ups, so both lead to the same help topic.
constexpr int kHelpContext = 1019;
// Heights of the strips above and below the sheet picture. arrangeControls subtracts them from the
// frame to size the picture, and FormActivate adds them back when a tall sheet makes the frame
// grow.
constexpr int kPageLabelHeight = 14;
constexpr int kPageBottomHeight = 44;
// Upper limit for the count, applied to the spin box range, the starting value and the typed text
// alike.
constexpr int kMaxCount = 9999;
// The sheet picture of a damaged layout is still drawn, within reason.
constexpr int kMaxPanelSide = 4000;

} // namespace

// The design panel made in buildWindow is given m_components, so that object is created in the
// initialiser list, before the body runs.
TLabelPrintPrep::TLabelPrintPrep(QWidget* parent)
    : QDialog(parent), PreferencesFile(qm::PreferencesFileName()),
      m_components(std::make_unique<qm::TComponent>())
{
    setObjectName(QStringLiteral("LabelPrintPrep"));
    setWindowTitle(QStringLiteral("Labels Print"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    // The order matters: the help texts and the printer list are attached to controls that
    // buildWindow creates.
    buildWindow();
    registerWhatsThis();
    FormCreate();
}

TLabelPrintPrep::~TLabelPrintPrep()
{
    // The label objects first, while their panel still stands; then the
    // panel, which leaves the user's clipboard file alone.
    m_components.reset();
    // Deleted by hand because the base class would delete its child widgets only after this
    // class's own members are gone.
    delete Panel3;
    Panel3 = nullptr;
    LabelPanel = nullptr;
}

// Null except while DoPrint is running the status window, so callers must test the result.
TLabelPrinter* TLabelPrintPrep::StatusWindow() const
{
    return m_statusWindow.data();
}

// Set only while DoPrint has the preview open; null at other times.
TPreviewForm* TLabelPrintPrep::PreviewWindow() const
{
    return m_previewWindow.data();
}

void TLabelPrintPrep::buildWindow()
{
    setFont(qm::FormFont());
    setAutoFillBackground(true);
    QPalette silver = palette();
    silver.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(silver);
    setFixedSize(461, 444);

    PagePanel = new QFrame(this);
    PagePanel->setObjectName(QStringLiteral("PagePanel"));
    PagePanel->setGeometry(12, 3, 219, 294);
    PageLabel = new QLabel(QStringLiteral(" Select Labels To Print"), PagePanel);
    PageLabel->setObjectName(QStringLiteral("PageLabel"));
    PageLabel->setAlignment(Qt::AlignCenter);
    PageLabel->setAutoFillBackground(true);
    QPalette grey = PageLabel->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    grey.setColor(QPalette::WindowText, Qt::white);
    PageLabel->setPalette(grey);
    QFont bold = qm::FormFont();
    bold.setBold(true);
    PageLabel->setFont(bold);
    PaintBox1 = new QWidget(PagePanel);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->installEventFilter(this);
    PageBottomPanel = new QFrame(PagePanel);
    PageBottomPanel->setObjectName(QStringLiteral("PageBottomPanel"));
    auto* bottomRow = new QHBoxLayout(PageBottomPanel);
    bottomRow->setContentsMargins(10, 8, 10, 8);
    SelectAll = new QPushButton(QStringLiteral("&All"), PageBottomPanel);
    SelectAll->setObjectName(QStringLiteral("SelectAll"));
    Selectnone = new QPushButton(QStringLiteral("&None"), PageBottomPanel);
    Selectnone->setObjectName(QStringLiteral("Selectnone"));
    for (QPushButton* b : {SelectAll, Selectnone}) {
        b->setAutoDefault(false);
        bottomRow->addWidget(b);
    }
    connect(SelectAll, &QPushButton::clicked, this, &TLabelPrintPrep::SelectAllClick);
    connect(Selectnone, &QPushButton::clicked, this, &TLabelPrintPrep::SelectnoneClick);

    Label3 = new QLabel(QStringLiteral("P&rinter"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    PrinterCombo = new QComboBox(this);
    PrinterCombo->setObjectName(QStringLiteral("PrinterCombo"));
    PrinterCombo->setEditable(false);
    Label3->setBuddy(PrinterCombo);
    connect(PrinterCombo, &QComboBox::activated, this, &TLabelPrintPrep::PrinterComboClick);

    Label1 = new QLabel(QStringLiteral("# of &Labels to print"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    sNumberOfLabelsToPrint = new QSpinBox(this);
    sNumberOfLabelsToPrint->setObjectName(QStringLiteral("sNumberOfLabelsToPrint"));
    sNumberOfLabelsToPrint->setRange(1, kMaxCount);
    // A typed value out of range comes back to the nearest end on leaving.
    sNumberOfLabelsToPrint->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    Label1->setBuddy(sNumberOfLabelsToPrint);
    LabelsPerPageCaption = new QLabel(this);
    LabelsPerPageCaption->setObjectName(QStringLiteral("LabelsPerPageCaption"));

    MergeBox = new QGroupBox(QStringLiteral("Merge data"), this);
    MergeBox->setObjectName(QStringLiteral("MergeBox"));
    MergeCaption = new QLabel(MergeBox);
    MergeCaption->setObjectName(QStringLiteral("MergeCaption"));
    MergeCaption->setGeometry(8, 18, 183, 16);
    MergeDataButton = new QPushButton(QStringLiteral("Merge &Data\u2026"), MergeBox);
    MergeDataButton->setObjectName(QStringLiteral("MergeDataButton"));
    MergeDataButton->setAutoDefault(false);
    MergeDataButton->setGeometry(8, 38, 110, 26);
    connect(MergeDataButton, &QPushButton::clicked, this, &TLabelPrintPrep::MergeDataButtonClick);
    CopiesLabel = new QLabel(QStringLiteral("Cop&ies of each record"), MergeBox);
    CopiesLabel->setObjectName(QStringLiteral("CopiesLabel"));
    CopiesLabel->setGeometry(8, 72, 120, 20);
    sCopies = new QSpinBox(MergeBox);
    sCopies->setObjectName(QStringLiteral("sCopies"));
    sCopies->setRange(1, kMaxCount);
    sCopies->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    sCopies->setGeometry(130, 70, 61, 24);
    CopiesLabel->setBuddy(sCopies);
    connect(sCopies, &QSpinBox::valueChanged, this, &TLabelPrintPrep::CopiesChange);

    OptionsBox = new QGroupBox(QStringLiteral("Print options"), this);
    OptionsBox->setObjectName(QStringLiteral("OptionsBox"));
    auto* options = new QVBoxLayout(OptionsBox);
    options->setContentsMargins(8, 4, 8, 4);
    options->setSpacing(2);
    const auto check = [&](const char* name, const QString& caption) {
        auto* box = new QCheckBox(caption, OptionsBox);
        box->setObjectName(QLatin1String(name));
        options->addWidget(box);
        connect(box, &QCheckBox::clicked, this, &TLabelPrintPrep::OptionsClick);
        return box;
    };
    OutlinesCheck = check("OutlinesCheck", QStringLiteral("Label &outlines"));
    CropMarksCheck = check("CropMarksCheck", QStringLiteral("C&rop marks"));
    MirrorCheck = check("MirrorCheck", QStringLiteral("&Mirror (transfers)"));
    FineTuningInPdfCheck =
        check("FineTuningInPdfCheck", QStringLiteral("Printer &fine-tuning in PDF"));
    FineTuningInPdfCheck->setEnabled(false);

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    PrintNow = button("PrintNow", QStringLiteral("&Print"));
    Previewbutton = button("Previewbutton", QStringLiteral("Pre&view"));
    OKButton = button("OKButton", QStringLiteral("&Cancel"));
    OKButton->setDefault(true); // Enter and Escape both close the dialog
    Helpbutton = button("Helpbutton", QStringLiteral("Help"));
    MouseHelpButton = button("MouseHelpButton", QString());
    MouseHelpButton->setIcon(qm::ButtonBarIcon(QStringLiteral("MouseHelp")));
    MouseHelpButton->setIconSize(QSize(22, 22));
    MouseHelpButton->setToolTip(QStringLiteral("What's this?"));
    connect(PrintNow, &QPushButton::clicked, this,
            [this]() { RunCommand(&TLabelPrintPrep::PrintNowClick); });
    connect(Previewbutton, &QPushButton::clicked, this,
            [this]() { RunCommand(&TLabelPrintPrep::PreviewbuttonClick); });
    connect(OKButton, &QPushButton::clicked, this, &TLabelPrintPrep::OKbuttonClick);
    connect(Helpbutton, &QPushButton::clicked, this, &TLabelPrintPrep::HelpbuttonClick);
    connect(MouseHelpButton, &QPushButton::clicked, this, &TLabelPrintPrep::MouseHelpButtonClick);

    // The hidden design panel that receives the copy of the design.
    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->hide();
    LabelPanel = new TGQuillmarkPanel(m_components.get(), Panel3);
    LabelPanel->RemovesTransferFiles = false;
    LabelPanel->setObjectName(QStringLiteral("LabelPanel"));
    LabelPanel->Printing = false;
    LabelPanel->SetDrawOutline(true);
    LabelPanel->SetShowGrid(false);

    arrangeControls();
}

void TLabelPrintPrep::arrangeControls()
{
    const int h = PagePanel->height();
    const int w = PagePanel->width();
    PageLabel->setGeometry(0, 0, w, kPageLabelHeight);
    PaintBox1->setGeometry(0, kPageLabelHeight, w,
                           std::max(0, h - kPageLabelHeight - kPageBottomHeight));
    PageBottomPanel->setGeometry(0, h - kPageBottomHeight, w, kPageBottomHeight);

    const int x = std::max(250, PagePanel->geometry().right() + 1 + 19);
    const int width = std::max(461, x + 199 + 12);
    const int height = std::max(444, PagePanel->geometry().bottom() + 1 + 12);
    setFixedSize(width, height);
    Label3->setGeometry(x, 12, 199, 16);
    PrinterCombo->setGeometry(x, 30, 199, 24);
    Label1->setGeometry(x, 64, 199, 16);
    sNumberOfLabelsToPrint->setGeometry(x, 82, 80, 24);
    LabelsPerPageCaption->setGeometry(x, 110, 199, 16);
    MergeBox->setGeometry(x, 132, 199, 102);
    PrintNow->setGeometry(x, 244, 95, 30);
    Previewbutton->setGeometry(x + 104, 244, 95, 30);
    OptionsBox->setGeometry(x, 284, 199, 106);
    OKButton->setGeometry(x, height - 42, 80, 30);
    Helpbutton->setGeometry(x + 86, height - 42, 70, 30);
    MouseHelpButton->setGeometry(x + 162, height - 42, 37, 30);
}

void TLabelPrintPrep::registerWhatsThis()
{
    m_whatsThis = std::make_unique<qm::TWhatsThis>(this, kHelpContext);
    const std::pair<QWidget*, const char*> texts[] = {
        {OKButton, "Click to accept changes and return to the previous screen"},
        {Helpbutton, "Click to bring up Windows Help for the program"},
        {PaintBox1, "Click on a label to select or unselect it for printing. Selected labels are "
                    "shown in RED."},
        {PrinterCombo, "Click here to change printers"},
        {SelectAll, "Click here to select all labels"},
        {OutlinesCheck, "Check to print a thin line at the edge of every label, to check a design "
                        "against the label stock"},
        {CropMarksCheck, "Check to print marks in the sheet's margins where the labels' edges are, "
                         "to cut the sheet by"},
        {MirrorCheck, "Check to print every label reversed left to right in its own place, for "
                      "iron-on transfers"},
        {FineTuningInPdfCheck,
         "Check to apply the printer fine-tuning to a PDF file as well; "
         "without it the PDF has the labels exactly where the stock has them"},
        {Selectnone, "Click here to unselect all labels"},
        {MergeDataButton, "Click to choose the CSV file whose records the labels are merged with, "
                          "one label for each record, or to print without one"},
        {MergeCaption, "The data file the labels are merged with and its number of records"},
        {sCopies, "The number of labels each record of the data file gets, one after the "
                  "other, before the next record"},
        {CopiesLabel, "The number of labels each record of the data file gets, one after the "
                      "other, before the next record"},
        {sNumberOfLabelsToPrint, "The number of labels to print. With a data file it is one "
                                 "label for each record times the copies of each record"},
    };
    for (const auto& [control, text] : texts)
        m_whatsThis->Add(control, QString::fromLatin1(text));
}

void TLabelPrintPrep::SetLayout(const qm::TLabelLayout& L)
{
    TakeSheet(L);
    LabelShape = L.LabelShape;
    CentreGapAcross = L.CentreGapAcross;
    CentreGapDown = L.CentreGapDown;
    const std::size_t count = std::size_t(PositionCount());
    Selected.assign(count, true);
    DeselectOffSheet();
    LabelRects.assign(count, qm::TRect{});
    const QSize label = qm::DesignSize(Layout(), qm::Screen().PixelsPerInch());
    LabelPanel->resize(std::clamp(label.width(), 1, kMaxPanelSide),
                       std::clamp(label.height(), 1, kMaxPanelSide));
}

qm::TLabelLayout TLabelPrintPrep::Layout() const
{
    qm::TLabelLayout l;
    PutSheet(l);
    l.LabelShape = LabelShape;
    l.CentreGapAcross = CentreGapAcross;
    l.CentreGapDown = CentreGapDown;
    return l;
}

// Asks a throwaway TPrintJob, so the rule for counting positions stays in that class and is not
// repeated here.
int TLabelPrintPrep::PositionCount() const
{
    qm::TPrintJob probe;
    probe.NumberAcross = NumberAcross;
    probe.NumberDown = NumberDown;
    return probe.PositionCount();
}

bool TLabelPrintPrep::OnSheet(std::size_t i) const
{
    const int across = NumberAcross;
    return across > 0 && i < std::size_t(PositionCount()) &&
           qm::LabelOnSheet(Layout(), int(i % std::size_t(across)), int(i / std::size_t(across)));
}

void TLabelPrintPrep::DeselectOffSheet()
{
    const qm::TLabelLayout layout = Layout();
    const std::size_t count = std::min(Selected.size(), std::size_t(PositionCount()));
    for (std::size_t i = 0; i < count; ++i)
        if (Selected[i] && !qm::LabelOnSheet(layout, int(i % std::size_t(NumberAcross)),
                                             int(i / std::size_t(NumberAcross))))
            Selected[i] = false;
}

// Converts inches to picture pixels, dropping the fraction. Infinity and NaN give 0, and other
// values are limited to 100000 inches either way first, because converting a double too large for
// int is undefined.
int TLabelPrintPrep::PicturePixels(double Inches)
{
    if (!std::isfinite(Inches))
        return 0;
    return int(qm::Trunc(std::clamp(Inches, -1.0e5, 1.0e5) * PictureScale));
}

void TLabelPrintPrep::FormCreate()
{
    qm::CenterOverMainForm(this);
    Selected.assign(std::size_t(PositionCount()), true);
    DeselectOffSheet();
    PrinterCombo->clear();
    PrinterCombo->addItems(qm::InstalledPrinters());
    PrinterCombo->addItem(PdfChoiceText);
    const int current = PrinterCombo->findText(qm::CurrentPrinterName());
    // Without any printer the dialog still previews and writes PDF files.
    if (current >= 0)
        PrinterCombo->setCurrentIndex(current);
    else if (PrinterCombo->count() == 1)
        PrinterCombo->setCurrentIndex(0);
    PrinterComboClick(-1);
    updateMergeControls();
}

// Qt calls this at every showing; FormActivate itself ignores all but the first.
void TLabelPrintPrep::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TLabelPrintPrep::FormActivate()
{
    // Only the first showing lays out the picture and sets the count; the
    // dialog is activated again after every run and message box.
    if (m_activated)
        return;
    m_activated = true;
    SetOptions(qm::ReadPrintOptions(qm::TIniFile(PreferencesFile)));
    if (PageWidth > 8.5f)
        PagePanel->resize(std::min(PicturePixels(PageWidth) + 20, kMaxPanelSide),
                          PagePanel->height());
    if (PageHeight > 11.0f)
        PagePanel->resize(
            PagePanel->width(),
            std::min(PicturePixels(PageHeight) + kPageLabelHeight + kPageBottomHeight + 20,
                     kMaxPanelSide));
    arrangeControls();
    DetermineRectangles();
    sNumberOfLabelsToPrint->setValue(std::clamp(qm::LabelsOnSheet(Layout()), 1, kMaxCount));
    updateMergeControls();
}

void TLabelPrintPrep::DetermineRectangles()
{
    const std::size_t count = std::size_t(PositionCount());
    LabelRects.assign(count, qm::TRect{});
    if (Selected.size() != count) {
        Selected.resize(count, true);
        DeselectOffSheet();
    }
    const auto clampPixel = [](qint64 v) {
        return int(std::clamp<qint64>(v, -100000000, 100000000));
    };
    const int across = NumberAcross;
    for (int r = 0; r < NumberDown && count > 0; ++r) {
        for (int c = 0; c < across; ++c) {
            qint64 left = qint64(PicturePixels(LeftMargin)) +
                          qint64(c) * PicturePixels(HorizontalPitch) + SheetCorner;
            if (c >= across / 2 && CentreGapAcross > 0)
                left += PicturePixels(CentreGapAcross);
            qint64 top = qint64(PicturePixels(TopMargin)) +
                         qint64(r) * PicturePixels(VerticalPitch) + SheetCorner;
            if (r >= NumberDown / 2 && CentreGapDown > 0)
                top += PicturePixels(CentreGapDown);
            qm::TRect& rect = LabelRects[std::size_t(c + r * across)];
            rect.Left = clampPixel(left);
            rect.Top = clampPixel(top);
            rect.Right = clampPixel(left + PicturePixels(LabelWidth));
            rect.Bottom = clampPixel(top + PicturePixels(LabelHeight));
        }
    }
    PaintBox1->update();
}

void TLabelPrintPrep::FillLabelRect(QPainter& Canvas, const qm::TRect& Rect, bool IsSelected)
{
    Canvas.setBrush(IsSelected ? SelectedColor : QColor(Qt::white));
    // A classic rectangle: the outline on the outermost pixels, right and
    // bottom edges excluded.
    if (Rect.Right - Rect.Left >= 1 && Rect.Bottom - Rect.Top >= 1)
        Canvas.drawRect(
            QRect(Rect.Left, Rect.Top, Rect.Right - Rect.Left - 1, Rect.Bottom - Rect.Top - 1));
}

void TLabelPrintPrep::PaintBox1Paint(QPainter& Canvas)
{
    Canvas.setRenderHint(QPainter::Antialiasing, false);
    Canvas.setPen(QPen(Qt::black, 1));
    Canvas.setBrush(Qt::white);
    const int right = SheetCorner + PicturePixels(PageWidth);
    const int bottom = SheetCorner + PicturePixels(PageHeight);
    if (right > SheetCorner && bottom > SheetCorner)
        Canvas.drawRect(
            QRect(SheetCorner, SheetCorner, right - SheetCorner - 1, bottom - SheetCorner - 1));
    for (std::size_t i = 0; i < LabelRects.size(); ++i) {
        FillLabelRect(Canvas, LabelRects[i], i < Selected.size() && Selected[i]);
        if (!OnSheet(i)) {
            const qm::TRect& r = LabelRects[i];
            Canvas.fillRect(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top),
                            QBrush(Qt::gray, Qt::BDiagPattern));
        }
    }
}

void TLabelPrintPrep::PaintBox1MouseDown(Qt::MouseButton Button, int X, int Y)
{
    FormMouseDown(Button, X, Y);
}

void TLabelPrintPrep::FormMouseDown(Qt::MouseButton, int X, int Y)
{
    // Row by row, the first rectangle of the row that holds the point: left
    // and top edges inside, right and bottom edges outside.
    bool changed = false;
    for (int r = 0; r < NumberDown; ++r) {
        for (int c = 0; c < NumberAcross; ++c) {
            const std::size_t i = std::size_t(c + r * NumberAcross);
            if (i >= LabelRects.size() || i >= Selected.size())
                break;
            const qm::TRect& rect = LabelRects[i];
            if (X >= rect.Left && X < rect.Right && Y >= rect.Top && Y < rect.Bottom) {
                if (!OnSheet(i))
                    break; // it would not print
                Selected[i] = !Selected[i];
                changed = true;
                break;
            }
        }
    }
    if (changed)
        PaintBox1->update();
}

// Paints and handles clicks on behalf of PaintBox1. Returning true ends the event here; everything
// else goes to QDialog.
bool TLabelPrintPrep::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == PaintBox1) {
        if (event->type() == QEvent::Paint) {
            QPainter painter(PaintBox1);
            PaintBox1Paint(painter);
            return true;
        }
        // Qt delivers the second press of a quick pair as a double-click event. Treating it as a
        // press makes two fast clicks flip a label twice.
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint p = mouse->position().toPoint();
            PaintBox1MouseDown(mouse->button(), p.x(), p.y());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TLabelPrintPrep::SelectAllClick()
{
    Selected.assign(std::size_t(PositionCount()), true);
    DeselectOffSheet();
    PaintBox1->update();
}

void TLabelPrintPrep::SelectnoneClick()
{
    Selected.assign(std::size_t(PositionCount()), false);
    PaintBox1->update();
}

void TLabelPrintPrep::PrinterComboClick(int Index)
{
    // Index -1: the list was filled, nothing chosen.
    if (Index >= 0 && !PdfChosen())
        qm::SetCurrentPrinterName(PrinterCombo->itemText(Index));
    FineTuningInPdfCheck->setEnabled(PdfChosen());
    PrintNow->setEnabled(PrinterCombo->currentIndex() >= 0);
}

bool TLabelPrintPrep::PdfChosen() const
{
    return PrinterCombo->count() > 0 && PrinterCombo->currentIndex() == PrinterCombo->count() - 1;
}

void TLabelPrintPrep::ChoosePdfFile()
{
    PrinterCombo->setCurrentIndex(PrinterCombo->count() - 1);
    PrinterComboClick(PrinterCombo->currentIndex());
}

qm::TPrintOptions TLabelPrintPrep::Options() const
{
    qm::TPrintOptions o;
    o.Outlines = OutlinesCheck->isChecked();
    o.CropMarks = CropMarksCheck->isChecked();
    o.Mirror = MirrorCheck->isChecked();
    o.FineTuningInPdf = FineTuningInPdfCheck->isChecked();
    return o;
}

void TLabelPrintPrep::SetOptions(const qm::TPrintOptions& O)
{
    OutlinesCheck->setChecked(O.Outlines);
    CropMarksCheck->setChecked(O.CropMarks);
    MirrorCheck->setChecked(O.Mirror);
    FineTuningInPdfCheck->setChecked(O.FineTuningInPdf);
}

void TLabelPrintPrep::OptionsClick()
{
    try {
        qm::TIniFile ini(PreferencesFile);
        qm::WritePrintOptions(ini, Options());
    } catch (const qm::TIniWriteError& e) {
        qm::ShowError(QString::fromUtf8(e.what()));
    }
}

QString TLabelPrintPrep::AskPdfFile()
{
    QString folder = qm::ReadExportFolder(qm::TIniFile(PreferencesFile));
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = qm::LabelDirectory();
    QFileDialog dialog(this, QStringLiteral("Export PDF"), folder,
                       QStringLiteral("PDF File (*.pdf *.PDF)"));
    dialog.setObjectName(QStringLiteral("PdfDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave); // asks before replacing a file
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(PdfFileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString chosen = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
    try {
        qm::TIniFile ini(PreferencesFile);
        qm::WriteExportFolder(ini, QFileInfo(chosen).absolutePath());
    } catch (const qm::TIniWriteError& e) {
        qm::ShowError(QString::fromUtf8(e.what()));
    }
    return chosen;
}

// Reads the text in the spin box, not its value. "30" gives 30, "0" gives 1, "12000" would give
// 9999, and empty or non-numeric text gives 1.
int TLabelPrintPrep::NumberOfLabels() const
{
    bool ok = false;
    const int typed = sNumberOfLabelsToPrint->cleanText().trimmed().toInt(&ok);
    return ok ? std::clamp(typed, 1, kMaxCount) : 1;
}

int TLabelPrintPrep::Copies() const
{
    bool ok = false;
    const int typed = sCopies->cleanText().trimmed().toInt(&ok);
    return ok ? std::clamp(typed, 1, kMaxCount) : 1;
}

void TLabelPrintPrep::SetDataFile(const QString& FileName)
{
    m_dataFile = FileName.isEmpty() ? QString() : QFileInfo(FileName).absoluteFilePath();
    m_mergeRecords = 0;
    m_mergeProblem.clear();
    if (!m_dataFile.isEmpty()) {
        qm::TCsvReader reader;
        const qint64 count = reader.Open(m_dataFile) ? reader.CountRecords() : -1;
        if (count < 0)
            m_mergeProblem = reader.Error();
        else
            m_mergeRecords = count;
    }
    updateMergeControls();
}

void TLabelPrintPrep::updateMergeControls()
{
    const bool merging = !m_dataFile.isEmpty();
    QPalette p = palette();
    if (merging && !m_mergeProblem.isEmpty())
        p.setColor(QPalette::WindowText, QColor(160, 0, 0));
    MergeCaption->setPalette(p);
    QString caption = QStringLiteral("No data file");
    if (merging) {
        const QString name = QFileInfo(m_dataFile).fileName();
        caption = m_mergeProblem.isEmpty()
                      ? QStringLiteral("%1: %2 %3")
                            .arg(name)
                            .arg(m_mergeRecords)
                            .arg(m_mergeRecords == 1 ? QStringLiteral("record")
                                                     : QStringLiteral("records"))
                      : QStringLiteral("%1 cannot be read").arg(name);
    }
    MergeCaption->setText(
        MergeCaption->fontMetrics().elidedText(caption, Qt::ElideMiddle, MergeCaption->width()));
    MergeCaption->setToolTip(merging ? m_dataFile + (m_mergeProblem.isEmpty()
                                                         ? QString()
                                                         : QLatin1Char('\n') + m_mergeProblem)
                                     : QString());
    // With a data file the count follows from the records. (The captions
    // stay enabled: greyed text does not show on the dialog's silver.)
    sCopies->setEnabled(merging);
    sNumberOfLabelsToPrint->setEnabled(!merging);
    if (merging) {
        const int labels = qm::TPrintJob::MergedLabelCount(m_mergeRecords, Copies(),
                                                           qm::TPrintJob::MaxToolLabelsToPrint);
        sNumberOfLabelsToPrint->setRange(0, std::max(kMaxCount, labels));
        sNumberOfLabelsToPrint->setValue(labels);
    } else if (sNumberOfLabelsToPrint->minimum() != 1 ||
               sNumberOfLabelsToPrint->maximum() != kMaxCount) {
        sNumberOfLabelsToPrint->setRange(1, kMaxCount);
        sNumberOfLabelsToPrint->setValue(std::clamp(qm::LabelsOnSheet(Layout()), 1, kMaxCount));
    }
}

void TLabelPrintPrep::CopiesChange()
{
    updateMergeControls();
}

void TLabelPrintPrep::MergeDataButtonClick()
{
    TMergeDataDialog dialog(this);
    dialog.SetDataFile(m_dataFile);
    qm::CenterForm(&dialog, this);
    if (dialog.exec() == QDialog::Accepted)
        SetDataFile(dialog.DataFile());
}

bool TLabelPrintPrep::PrepareMergedRun(qm::TCsvReader& Reader, qint64& Records)
{
    // Read afresh: the file may have been saved again since it was chosen.
    Records = Reader.Open(m_dataFile) ? Reader.CountRecords() : -1;
    if (Records < 0) {
        m_mergeProblem = Reader.Error();
        updateMergeControls();
        qm::ShowInformation(Reader.Error());
        return false;
    }
    m_mergeRecords = Records;
    m_mergeProblem.clear();
    updateMergeControls();
    const QStringList missing =
        TMergeFields::MissingFields(TMergeFields::FieldsOf(*LabelPanel), Reader.Columns());
    if (missing.isEmpty())
        return true;
    return qm::ShowQuestion(TMergeFields::MissingFieldsMessage(missing),
                            QStringLiteral("Merge Data"));
}

// Looks only at entries that belong to a position on the current sheet, and never past the end of
// Selected. With no positions the answer is false, which stops DoPrint.
bool TLabelPrintPrep::AnyChecked() const
{
    const std::size_t count = std::min(Selected.size(), std::size_t(PositionCount()));
    return std::any_of(Selected.begin(), Selected.begin() + std::ptrdiff_t(count),
                       [](bool b) { return b; });
}

// Runs a button's command with exceptions caught here, because Qt does not support letting them
// escape from a slot into its event loop.
void TLabelPrintPrep::RunCommand(void (TLabelPrintPrep::*Command)())
{
    // A failure inside a run or the preview ends the command with its own
    // text; the dialog stays open.
    try {
        (this->*Command)();
    } catch (const std::exception& e) {
        qm::ShowError(QString::fromUtf8(e.what()));
    } catch (...) {
        qm::ShowError(QStringLiteral("An unexpected error occurred."));
    }
}

void TLabelPrintPrep::PrintNowClick()
{
    ToPrinter = true;
    DoPrint();
}

void TLabelPrintPrep::PreviewbuttonClick()
{
    ToPrinter = false;
    DoPrint();
}

void TLabelPrintPrep::DoPrint()
{
    const qm::TLabelLayout layout = Layout();
    const QString problem = qm::TPrintJob::LayoutProblem(layout);
    if (!problem.isEmpty()) {
        qm::ShowInformation(problem);
        return;
    }
    if (!AnyChecked()) {
        qm::ShowInformation(QStringLiteral("Need at least one label selected"));
        return;
    }
    // A merged run reads its data file afresh and checks the fields first,
    // before a PDF file is asked for.
    qm::TCsvReader data;
    qint64 records = 0;
    if (!m_dataFile.isEmpty() && !PrepareMergedRun(data, records))
        return;
    // The run's source is this reader, for this run only.
    struct TRunSource
    {
        TLabelPrintPrep* Dialog;
        qm::TCsvReader* Before;
        ~TRunSource() { Dialog->MergeData = Before; }
    } runSource{this, MergeData};
    if (!m_dataFile.isEmpty()) {
        MergeData = &data;
        MergeRecords = records;
        MergeCopies = Copies();
    }

    // A merged print run is all of its records or nothing: never cut short
    // by the run's limit. (A preview shows the first labels and says so.)
    if (MergeData && ToPrinter &&
        MergeRecords * std::max(1, MergeCopies) > qm::TPrintJob::MaxToolLabelsToPrint) {
        qm::ShowInformation(
            QStringLiteral("%1 records of %2 copies make more than %3 labels, more than one run "
                           "prints. Print fewer copies, or split the data file.")
                .arg(MergeRecords)
                .arg(std::max(1, MergeCopies))
                .arg(qm::TPrintJob::MaxToolLabelsToPrint));
        return;
    }
    // A PDF file (and its preview) has the labels where the stock has them
    // unless the fine-tuning is asked for.
    const qm::TPrintOptions options = Options();
    const bool pdf = PdfChosen();
    QString pdfFile;
    if (ToPrinter && pdf) {
        pdfFile = AskPdfFile();
        if (pdfFile.isEmpty())
            return;
    }

    // Whatever happens, the panel is back out of printing afterwards.
    struct TPrintingFlag
    {
        TGQuillmarkPanel* Panel;
        ~TPrintingFlag() { Panel->Printing = false; }
    } printingFlag{LabelPanel};

    auto status = std::make_unique<TLabelPrinter>(this);
    LabelPanel->Printing = true;
    status->SourcePanel = LabelPanel;
    if (!ToPrinter)
        LabelPanel->PreviewMode = true; // the panel lives only as long as the dialog
    LabelPanel->ResetCounters();
    status->SetGeometry(layout, pdf && !options.FineTuningInPdf ? qm::TFineTuning{} : FineTuning);
    status->Options = options;
    for (std::size_t i = 0; i < status->Selected.size(); ++i)
        status->Selected[i] = i < Selected.size() && Selected[i];
    qm::CenterOverMainForm(status.get());
    status->LabelsToPrint = NumberOfLabels();
    if (MergeData) {
        status->Data = MergeData;
        status->Copies = std::max(1, MergeCopies);
        // A print run streams its pages and takes every record; a preview
        // keeps its pages in memory and shows the first labels.
        status->LabelsToPrint = qm::TPrintJob::MergedLabelCount(
            MergeRecords, status->Copies,
            ToPrinter ? qm::TPrintJob::MaxToolLabelsToPrint : MaxMergedPreviewLabels);
        const int all = qm::TPrintJob::MergedLabelCount(MergeRecords, status->Copies,
                                                        qm::TPrintJob::MaxToolLabelsToPrint);
        if (!ToPrinter && all > status->LabelsToPrint)
            qm::ShowInformation(QStringLiteral("The preview shows the first %1 of the %2 labels; "
                                               "Print prints them all.")
                                    .arg(status->LabelsToPrint)
                                    .arg(all));
    }

    std::shared_ptr<qm::TPageStream> stream;
    if (!ToPrinter)
        stream = std::make_shared<qm::TPageStream>();
    status->SetUpRun(ToPrinter, PaperCode, pdf ? QString() : qm::CurrentPrinterName(), stream);
    status->LabelReportPrinter->SetOutputFileName(pdfFile);
    status->ActiveReport->SetSheetInches(QSizeF(PageWidth, PageHeight));
    // The preview of a PDF file of a stock without a named paper shows the
    // page the file gets: the stock's sheet (within reason for a damaged one).
    const QSizeF sheet(PageWidth, PageHeight);
    if (!ToPrinter && pdf && qm::TReport::PaperNumberForCode(PaperCode) == 0 &&
        std::min(sheet.width(), sheet.height()) >= 0.5 &&
        std::max(sheet.width(), sheet.height()) <= 200) {
        const bool wide = sheet.width() > sheet.height();
        status->LabelReportFiler->SetFallbackPageSize(wide ? sheet.transposed() : sheet);
        status->ActiveReport->SetOrientation(wide ? qm::TOrientation::poLandScape
                                                  : qm::TOrientation::poPortrait);
    }
    m_statusWindow = status.get();
    status->exec();
    const bool aborted = status->RunAborted() || !status->RunEnded();
    if (!aborted && !pdfFile.isEmpty())
        m_exportedPdf = pdfFile;
    m_statusWindow = nullptr;
    status.reset();

    if (!ToPrinter && !aborted) {
        TPreviewForm preview(this);
        preview.PreferencesFile = PreferencesFile;
        preview.SetStream(stream);
        preview.InitialZoom = 100;
        qm::CenterForm(&preview, qm::MainForm());
        preview.setWindowTitle(QStringLiteral("Preview Labels"));
        m_previewWindow = &preview;
        preview.exec();
        m_previewWindow = nullptr;
    }
}

// The button is captioned Cancel and closes the dialog as rejected, the same result as Escape.
void TLabelPrintPrep::OKbuttonClick()
{
    reject();
}

void TLabelPrintPrep::HelpbuttonClick()
{
    qm::ShowHelpTopic(kHelpContext);
}

void TLabelPrintPrep::MouseHelpButtonClick()
{
    qm::TWhatsThis::EnterMode();
}
