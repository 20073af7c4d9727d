#include "printing/TPreviewForm.h"

#include "platform/ButtonPictures.h"
#include "platform/Cursors.h"
#include "platform/Directories.h"
#include "platform/HelpViewer.h"
#include "platform/IniFile.h"
#include "platform/MainForm.h"
#include "platform/MessageBoxes.h"
#include "platform/Messages.h"
#include "platform/Rounding.h"
#include "platform/WhatsThis.h"
#include "platform/WindowPlacement.h"
#include "report/TFilePreview.h"
#include "report/TPageStream.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// One help context serves both the Help button and the what's-this help of the window.
constexpr int kHelpContext = 1074;

enum class TPicture
{
    ZoomIn,
    ZoomOut,
    PageWidth,
    WholePage,
    First,
    Previous,
    Next,
    Last
};

// The button pictures, drawn in code at 20 x 20.
QIcon Picture(TPicture kind)
{
    // The pixmap has 40 x 40 device pixels at a ratio of 2, so the drawing below uses coordinates
    // from 0 to 20 and stays sharp on high-density screens.
    QPixmap pixmap(40, 40);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor ink(0, 0, 128);
    p.setPen(QPen(ink, 1.6));
    // Draws the lens, then the handle with a thicker pen, and sets the thin pen again for the
    // signs. The horizontal stroke alone is the minus; the second stroke makes it a plus.
    auto magnifier = [&p, ink](bool plus) {
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(8.5, 8.5), 6, 6);
        p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(13, 13), QPointF(18, 18));
        p.setPen(QPen(ink, 1.6));
        p.drawLine(QPointF(5.5, 8.5), QPointF(11.5, 8.5));
        if (plus)
            p.drawLine(QPointF(8.5, 5.5), QPointF(8.5, 11.5));
    };
    auto sheet = [&p](const QRectF& r) {
        p.setBrush(Qt::white);
        p.drawRect(r);
    };
    // The base lies 6 units behind the tip, on the side away from the direction of travel: a tip
    // at 14 pointing right has its base at x = 8, a tip at 6 pointing left has it at x = 12.
    auto triangle = [&p, ink](double tipX, bool right) {
        const double back = right ? tipX - 6 : tipX + 6;
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({QPointF(tipX, 10), QPointF(back, 4), QPointF(back, 16)}));
    };
    switch (kind) {
    case TPicture::ZoomIn:
        magnifier(true);
        break;
    case TPicture::ZoomOut:
        magnifier(false);
        break;
    case TPicture::PageWidth:
        sheet(QRectF(5, 2, 10, 16));
        p.drawLine(QPointF(1, 10), QPointF(19, 10));
        p.drawLine(QPointF(1, 10), QPointF(4, 7));
        p.drawLine(QPointF(1, 10), QPointF(4, 13));
        p.drawLine(QPointF(19, 10), QPointF(16, 7));
        p.drawLine(QPointF(19, 10), QPointF(16, 13));
        break;
    case TPicture::WholePage:
        sheet(QRectF(4, 2, 12, 16));
        p.drawLine(QPointF(7, 6), QPointF(13, 6));
        p.drawLine(QPointF(7, 9), QPointF(13, 9));
        p.drawLine(QPointF(7, 12), QPointF(11, 12));
        break;
    case TPicture::First:
        p.drawLine(QPointF(5, 4), QPointF(5, 16));
        triangle(6.5, false);
        break;
    case TPicture::Previous:
        triangle(6, false);
        break;
    case TPicture::Next:
        triangle(14, true);
        break;
    case TPicture::Last:
        p.drawLine(QPointF(15, 4), QPointF(15, 16));
        triangle(13.5, true);
        break;
    }
    // Painting must have ended before the pixmap is handed to the icon.
    p.end();
    return QIcon(pixmap);
}

} // namespace

TPreviewForm::TPreviewForm(QWidget* parent)
    : QDialog(parent), PreferencesFile(qm::PreferencesFileName())
{
    setObjectName(QStringLiteral("PreviewForm"));
    setWindowTitle(QStringLiteral("Label Preview"));
    // Border icons: the system menu and maximize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    // The order is needed: the help texts and the event filters are attached to controls that
    // buildWindow creates, and FormCreate sets the cursor on the scroll box.
    buildWindow();
    registerWhatsThis();
    watchChildren();
    FormCreate();
}

TPreviewForm::~TPreviewForm() = default;

void TPreviewForm::buildWindow()
{
    setFont(QFont(QStringLiteral("Arial"), 9));
    resize(608, 424);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    FilePreview1 = new qm::TFilePreview(ScrollBox1);
    FilePreview1->setObjectName(QStringLiteral("FilePreview1"));
    // This zoom is only a starting value, as FormActivate replaces it once the view has its real
    // size.
    FilePreview1->SetZoomFactor(75);
    FilePreview1->SetZoomInc(10);
    FilePreview1->SetMarginPercent(2.5);
    FilePreview1->SetShadowDepth(0);
    // Connected after the settings above, so that those do not call back into the title code while
    // the window is still being built.
    FilePreview1->OnPageChange = [this]() { FilePreview1PageChange(); };
    FilePreview1->OnZoomChange = [this]() { FilePreview1ZoomChange(); };
    column->addWidget(ScrollBox1, 1);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::Panel);
    Panel2->setFrameShadow(QFrame::Raised);
    Panel2->setAutoFillBackground(true);
    QPalette grey = Panel2->palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    Panel2->setPalette(grey);
    auto* row = new QHBoxLayout(Panel2);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(2);
    // Makes one button of the bar and appends it to the row, so the order of the calls below is
    // the order on the screen. A null icon leaves a button with its caption only. Auto-default is
    // off for all of them, so moving the focus does not change which button Enter presses by
    // default.
    auto button = [this, row](const char* name, const QString& caption, const QIcon& icon,
                              void (TPreviewForm::*handler)()) {
        auto* b = new QPushButton(caption, Panel2);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        if (!icon.isNull()) {
            b->setIcon(icon);
            b->setIconSize(QSize(20, 20));
        }
        connect(b, &QPushButton::clicked, this, handler);
        row->addWidget(b);
        return b;
    };
    CloseButton =
        button("CloseButton", QStringLiteral("Ok"), QIcon(), &TPreviewForm::CloseButtonClick);
    // With auto-default off everywhere, this makes "Ok" the dialog's default button for Enter.
    CloseButton->setDefault(true);
    row->addSpacing(8);
    sbZoomIn =
        button("sbZoomIn", QString(), Picture(TPicture::ZoomIn), &TPreviewForm::SBZoomInClick);
    sbZoomOut =
        button("sbZoomOut", QString(), Picture(TPicture::ZoomOut), &TPreviewForm::SBZoomOutClick);
    sbZoomPageWidth = button("sbZoomPageWidth", QString(), Picture(TPicture::PageWidth),
                             &TPreviewForm::SBZoomPageWidthClick);
    sbZoomPage = button("sbZoomPage", QString(), Picture(TPicture::WholePage),
                        &TPreviewForm::SBZoomPageClick);
    zbZoom100 = button("zbZoom100", QStringLiteral("100%"), QIcon(), &TPreviewForm::zbZoom100Click);
    row->addSpacing(8);
    sbFirstPage =
        button("sbFirstPage", QString(), Picture(TPicture::First), &TPreviewForm::sbFirstPageClick);
    sbPrevPage = button("sbPrevPage", QString(), Picture(TPicture::Previous),
                        &TPreviewForm::SBPrevPageClick);
    sbNextPage =
        button("sbNextPage", QString(), Picture(TPicture::Next), &TPreviewForm::SBNextPageClick);
    sbLastPAge =
        button("sbLastPAge", QString(), Picture(TPicture::Last), &TPreviewForm::sbLastPageClick);
    // The stretch takes the spare width, which keeps the two help buttons at the right edge when
    // the window grows.
    row->addStretch();
    Helpbutton =
        button("Helpbutton", QStringLiteral("Help"), QIcon(), &TPreviewForm::HelpButtonClick);
    MouseHelpButton =
        button("MouseHelpButton", QString(), qm::ButtonBarIcon(QStringLiteral("MouseHelp")),
               &TPreviewForm::MouseHelpButtonClick);
    MouseHelpButton->setToolTip(QStringLiteral("What's this?"));
    column->addWidget(Panel2);
}

void TPreviewForm::registerWhatsThis()
{
    m_whatsThis = std::make_unique<qm::TWhatsThis>(this, kHelpContext);
    const std::pair<QWidget*, const char*> texts[] = {
        {CloseButton, "Click here to close and return to the previous screen"},
        {Helpbutton, "Click to bring up Windows Help for the program"},
        {sbFirstPage, "Click here to see the first page"},
        {sbLastPAge, "Click here to see the last page"},
        {sbNextPage, "Click here to see the next page."},
        {sbPrevPage, "Click here to see the previous page."},
        {sbZoomIn, "Click here to Zoom in."},
        {sbZoomOut, "Click here to Zoom out."},
        {sbZoomPage, "Click here to see the full page."},
        {sbZoomPageWidth, "Click here to make the width of the page fit into the preview."},
        {zbZoom100, "Click here to make the preview 100% of actual size"},
    };
    for (const auto& [control, text] : texts)
        m_whatsThis->Add(control, QString::fromLatin1(text));
}

// Key presses go to the control that has the focus, and buttons would use the arrow keys to move
// the focus. Filtering the dialog and its children lets FormKeyDown see the keys first. Only
// children that exist at this moment are covered, so a control added later needs its own filter.
void TPreviewForm::watchChildren()
{
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void TPreviewForm::FormCreate()
{
    FirstActivation = true;
    ScrollBox1->setCursor(qm::MagnifyCursor());
    ScrollBox1->viewport()->setCursor(qm::MagnifyCursor());
    // A mode and not a percentage: 1 fits the whole page, 2 fits the page width. Any other value
    // is taken by FormActivate as the zoom factor itself, for example 150 for 150%.
    InitialZoom = 1;
}

void TPreviewForm::SetStream(std::shared_ptr<const qm::TPageStream> Stream)
{
    FilePreview1->SetStream(std::move(Stream));
}

void TPreviewForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The placement is restored once the window is on the screen, from the
    // event loop: before that the window manager has not framed it, and the
    // stored outer rectangle would be taken for the inner one.
    qm::PostCall(this, [this]() { FormActivate(); });
}

// Does its work for the first showing only. showEvent posts a call at every showing, and
// FirstActivation, cleared at the end, turns the later ones into no-ops, so the user's placement
// and zoom are kept.
void TPreviewForm::FormActivate()
{
    if (!FirstActivation)
        return;
    {
        qm::TIniFile ini(PreferencesFile);
        try {
            // A failed write to the preferences only shows a message; the preview still starts.
            // The placement is loaded before the layout is activated, because it can change the
            // size on which the fit factors depend.
            qm::LoadWindowPlacement(this, qm::MainForm(), ini);
        } catch (const qm::TIniWriteError& e) {
            qm::ShowError(QString::fromUtf8(e.what()));
        }
    }
    // The zoom factors are measured on the laid-out view.
    layout()->activate();
    FilePreview1->Start();
    // The values 1 and 2 are taken as modes here, so zooms of 1% and 2% cannot be asked for.
    if (InitialZoom == 1)
        FilePreview1->SetZoomFactor(FilePreview1->ZoomPageFactor());
    else if (InitialZoom == 2)
        FilePreview1->SetZoomFactor(FilePreview1->ZoomPageWidthFactor());
    else
        FilePreview1->SetZoomFactor(InitialZoom);
    FilePreview1->OnPageMouseDown = [this](Qt::MouseButton b) { ScrollBox1MouseDown(b); };
    // With fewer than two pages there is nowhere to move to, so the four page buttons are hidden.
    // This is decided after Start and is not repeated later.
    if (FilePreview1->PageCount() < 2) {
        for (QPushButton* b : {sbPrevPage, sbNextPage, sbFirstPage, sbLastPAge})
            b->hide();
    }
    FirstActivation = false;
}

// Rebuilds the title from the preview's current state. The position is counted from the first
// page, so with a first page of 3 a current page of 5 reads as page 3. The zoom factor is rounded
// for display only.
void TPreviewForm::FilePreview1PageChange()
{
    const int shown = FilePreview1->CurrentPage() - FilePreview1->FirstPage() + 1;
    setWindowTitle(QStringLiteral("Preview Page %1 of %2 ( %3% )")
                       .arg(shown)
                       .arg(FilePreview1->PageCount())
                       .arg(qm::Round(FilePreview1->ZoomFactor())));
}

// The title contains the zoom as well, so a zoom change rebuilds it in the same way as a page
// change.
void TPreviewForm::FilePreview1ZoomChange()
{
    // The kit has already redrawn the page at the new zoom.
    FilePreview1PageChange();
}

// The left button zooms in and every other button zooms out. Both the event filter and the
// preview's own page-click callback come here.
void TPreviewForm::ScrollBox1MouseDown(Qt::MouseButton Button)
{
    if (Button == Qt::LeftButton)
        FilePreview1->ZoomIn();
    else
        FilePreview1->ZoomOut();
}

// Scrolls by one single step and keeps the value within the bar's range: at 10 with a step of 20,
// Up gives 0 and not -10. The result is true for both arrows even when the bar is already at its
// end, so the key is not passed on to move the focus. Other keys give false and keep their usual
// effect.
bool TPreviewForm::FormKeyDown(int Key)
{
    QScrollBar* bar = ScrollBox1->verticalScrollBar();
    if (Key == Qt::Key_Up) {
        bar->setValue(std::max(0, bar->value() - bar->singleStep()));
        return true;
    }
    if (Key == Qt::Key_Down) {
        bar->setValue(std::min(bar->maximum(), bar->value() + bar->singleStep()));
        return true;
    }
    return false;
}

bool TPreviewForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Arrow keys can arrive with the keypad modifier, from the numeric pad and on macOS from
        // the ordinary arrows, so it counts as unmodified. Combinations with Shift, Ctrl or Alt
        // are left to the base class.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier)
            if (FormKeyDown(key->key()))
                return true;
    } else if (event->type() == QEvent::MouseButtonPress &&
               (watched == ScrollBox1->viewport() || watched == FilePreview1)) {
        // Only presses on the viewport or the preview itself zoom; presses on the bar's buttons go
        // on to them. Returning true consumes the press, so the widget underneath does not handle
        // it as well.
        ScrollBox1MouseDown(static_cast<QMouseEvent*>(event)->button());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TPreviewForm::CloseButtonClick()
{
    done(QDialog::Accepted);
}
void TPreviewForm::SBZoomInClick()
{
    FilePreview1->ZoomIn();
}
void TPreviewForm::SBZoomOutClick()
{
    FilePreview1->ZoomOut();
}
void TPreviewForm::SBZoomPageWidthClick()
{
    FilePreview1->SetZoomFactor(FilePreview1->ZoomPageWidthFactor());
}
void TPreviewForm::SBZoomPageClick()
{
    FilePreview1->SetZoomFactor(FilePreview1->ZoomPageFactor());
}
void TPreviewForm::zbZoom100Click()
{
    FilePreview1->SetZoomFactor(100);
}
// Asks the preview for its first page number instead of assuming 1, in step with the title, which
// also counts from FirstPage.
void TPreviewForm::sbFirstPageClick()
{
    FilePreview1->PrintPage(FilePreview1->FirstPage());
}
void TPreviewForm::SBPrevPageClick()
{
    FilePreview1->PrevPage();
}
void TPreviewForm::SBNextPageClick()
{
    FilePreview1->NextPage();
}
void TPreviewForm::sbLastPageClick()
{
    FilePreview1->PrintPage(FilePreview1->LastPage());
}
void TPreviewForm::HelpButtonClick()
{
    qm::ShowHelpTopic(kHelpContext);
}
// Switches to what's-this mode, in which the texts added in registerWhatsThis can be shown for a
// control.
void TPreviewForm::MouseHelpButtonClick()
{
    qm::TWhatsThis::EnterMode();
}

// Called from done while the window is still visible, so the placement saved is the one the user
// sees. A write error is shown but does not keep the preview from being finished. Finish is called
// only for a running preview, as the window may be closed before FormActivate has started it.
void TPreviewForm::FormClose()
{
    try {
        qm::TIniFile ini(PreferencesFile);
        qm::SaveWindowPlacement(this, ini);
    } catch (const qm::TIniWriteError& e) {
        qm::ShowError(QString::fromUtf8(e.what()));
    }
    if (FilePreview1->Running())
        FilePreview1->Finish();
}

// The m_closed flag keeps a second call from saving and finishing again, and the visibility test
// skips a dialog that was never shown and has no placement worth saving. The clean-up comes before
// QDialog::done, because that call hides the window.
void TPreviewForm::done(int r)
{
    // Every way of closing the window (Ok, Escape, the title bar) ends here.
    if (!m_closed && isVisible()) {
        m_closed = true;
        FormClose();
    }
    QDialog::done(r);
}
