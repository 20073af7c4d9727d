// The main window's start, its handlers and the operations the document
// commands use: change tracking, sizing the panel from the layout, art, zoom,
// the coordinate display, keys, help and closing.
#include "shell/TQMMainScreen.h"

#include "layouts/ArtPictures.h"
#include "platform/Cursors.h"
#include "platform/HelpViewer.h"
#include "platform/IniFile.h"
#include "platform/MessageBoxes.h"
#include "platform/Messages.h"
#include "platform/Printers.h"
#include "platform/Rounding.h"
#include "platform/ScopedValue.h"
#include "platform/Screen.h"
#include "platform/WhatsThis.h"
#include "platform/WindowPlacement.h"
#include "shell/TMRUFileList.h"
#include "shell/TSplashform.h"
#include "surface/TGHandle.h"
#include "surface/TGQuillmarkPanel.h"
#include "surface/ZoomSteps.h"

#include <algorithm>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>

void TQMMainScreen::FormCreate()
{
    LoadPreferences();
    AppliedShape.clear();
    SetDefaultFontCaption();
    LoadDefaultTemplateValues();
    MRU = new qm::TMRUFileList(FileMenu, QStringLiteral("MRU"), this);
    MRU->OnClick = [this](const QString& path) { RecentFileClick(path); };
    qm::TIniFile ini(m_preferencesFile);
    MRU->LoadFromIni(ini);
}

void TQMMainScreen::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The once-only start work runs after the window is on the screen, from
    // the event loop, so that its message boxes have a window to stand over.
    if (!m_activationPosted) {
        m_activationPosted = true;
        qm::PostCall(this, [this]() { FormActivate(); });
    }
}

void TQMMainScreen::FormActivate()
{
    if (m_activated)
        return;
    m_activated = true;
    // Busy for the start work: what it does to the panel is no change.
    {
        const qm::TScopedValue busy(Busy, true);
        startWork();
    }
    ResetUndo(true);
}

void TQMMainScreen::startWork()
{
    {
        qm::TIniFile ini(m_preferencesFile);
        try {
            qm::LoadWindowPlacement(this, this, ini);
        } catch (const qm::TIniWriteError& e) {
            qm::ShowError(QString::fromUtf8(e.what()));
        }
    }
    show();
    qm::ProcessMessages();
    LabelPanel->hide();
    SetChangesMade(false);
    LabelPanel->LabelChangedEvent = [this](TGBasePanel* sender) { LabelPanelChangeEvent(sender); };
    SetChangesMade(false);
    qm::ProcessMessages();
    SaveButton->hide();
    // A file named on the command line is opened in place of the most
    // recent one.
    if (!StartupFile.isEmpty())
        OpenFile(QFileInfo(StartupFile).absoluteFilePath());
    else if (!MRU->IsEmpty() && QFileInfo(MRU->Files().constFirst()).isFile())
        OpenLabelFile(MRU->Files().constFirst());
    SetLabelSizeFromInches(CurrentLayout.LabelShape, CurrentLayout.LabelHeight, CurrentLayout.LabelWidth);
    TemplateType->setText(qm::DisplayName(CurrentLayout));
    SetArtButton();
    ShowArt->setChecked(ShowArt->isEnabled());
    DoDrawArt();
    SetChangesMade(false);
    qm::SetNormalCursor();
    LabelPanel->show();
    qm::ProcessMessages();
    qm::CheckPrinters();
    SetChangesMade(false);
    SetButtons();
}

void TQMMainScreen::closeEvent(QCloseEvent* event)
{
    // Closing by the title bar asks like Exit; a save the user cancels keeps
    // the window open.
    if (!CheckSaveNeeded()) {
        event->ignore();
        return;
    }
    FormClose();
    QMainWindow::closeEvent(event);
}

void TQMMainScreen::FormClose()
{
    try {
        SavePreferences();
        qm::TIniFile ini(m_preferencesFile);
        qm::SaveWindowPlacement(this, ini);
    } catch (const qm::TIniWriteError& e) {
        qm::ShowError(QString::fromUtf8(e.what()));
    }
}

void TQMMainScreen::SetChangesMade(bool Value)
{
    ChangesMade = Value;
    CancelButton->setVisible(Value);
    SaveButton->setText(CurrentFileName.isEmpty() ? QStringLiteral("&Save As") : QStringLiteral("&Save"));
    mnuSave->setEnabled(!CurrentFileName.isEmpty());
    SaveButton->setVisible(Value);
}

void TQMMainScreen::SetButtons()
{
    mnuSave->setEnabled(!CurrentFileName.isEmpty());
    if (CurrentFileName.isEmpty())
        setWindowTitle(QStringLiteral("Quillmark"));
    else
        setWindowTitle(QStringLiteral("Quillmark - ") + QFileInfo(CurrentFileName).fileName());
}

void TQMMainScreen::SetLabelSizeFromInches(const QString& Shape, double LabelHeight, double LabelWidth)
{
    const float remembered = LabelPanel->Zoom();
    if (remembered != 1.0f)
        LabelPanel->SetZoom(1.0f);
    const int ppi = qm::Screen().PixelsPerInch();
    // A label of more than MaxLabelPixels a side (over 40 inches) only comes
    // from a damaged file: the panel stays within that size, so it never asks
    // for backing images of gigabytes. The layout keeps its values as read.
    const int h = std::clamp(qm::DesignPixels(LabelHeight, ppi), 0, MaxLabelPixels);
    const int w = std::clamp(qm::DesignPixels(LabelWidth, ppi), 0, MaxLabelPixels);
    if (!(h == LabelPanel->height() && w == LabelPanel->width() && Shape == AppliedShape)) {
        // An unknown code reads as rounded corners wherever it is drawn, so
        // the panel shows what prints, whatever layout was there before.
        LabelPanel->SetShape(PanelShape(qm::LabelShapeOf(Shape)));
        LabelPanel->resize(w, h);
    }
    AppliedShape = Shape;
    if (remembered != 1.0f)
        LabelPanel->SetZoom(remembered);
    fitScrollContent();
    LabelPanel->Repaint();
}

void TQMMainScreen::SetArtButton()
{
    ShowArt->setEnabled(!CurrentLayout.ArtName.isEmpty());
}

void TQMMainScreen::DoDrawArt()
{
    if (ShowArt->isChecked() && !CurrentLayout.ArtName.isEmpty()) {
        const float zoom = LabelPanel->Zoom();
        const int h = static_cast<int>(qm::Trunc(LabelPanel->height() / zoom));
        const int w = static_cast<int>(qm::Trunc(LabelPanel->width() / zoom));
        const QString name = CurrentLayout.ArtName.section(QLatin1Char('.'), 0, 0).toUpper();
        const QImage art = qm::ArtPicture(name);
        if (art.isNull()) {
            // A name with no built-in picture shows no art.
            LabelPanel->SetPicture(QImage());
        } else {
            // Within the label's own area the art turns silver on white, so it
            // reads as a backdrop and not as part of the design.
            QImage copy = art.convertToFormat(QImage::Format_RGB32);
            const int ch = std::min(h, copy.height());
            const int cw = std::min(w, copy.width());
            const QRgb white = qRgb(255, 255, 255);
            const QRgb silver = qRgb(192, 192, 192);
            for (int y = 0; y < ch; ++y) {
                auto* line = reinterpret_cast<QRgb*>(copy.scanLine(y));
                for (int x = 0; x < cw; ++x)
                    line[x] = (line[x] & 0xFFFFFFu) == (white & 0xFFFFFFu) ? white : silver;
            }
            LabelPanel->SetPicture(copy);
        }
    } else {
        LabelPanel->SetPicture(QImage());
    }
    LabelPanel->Repaint();
}

void TQMMainScreen::LoadDefaultTemplateValues()
{
    CurrentLayout = qm::DocumentPrecision(qm::DefaultLabelLayout());
}

void TQMMainScreen::SetDefaultFontCaption()
{
    const QFont f = LabelPanel->Font();
    QString caption = QStringLiteral("Default Font: ") + f.family() + QStringLiteral(", ")
                      + QString::number(f.pointSize()) + QStringLiteral(" pt ");
    if (f.bold())
        caption += QStringLiteral(", bold");
    if (f.italic())
        caption += QStringLiteral(", italic");
    mnuDefaultFont->setText(caption);
}

void TQMMainScreen::selectTool(int state, QToolButton* button)
{
    LabelPanel->SetPanelState(static_cast<TLPanelState>(state));
    button->setChecked(true);
}

void TQMMainScreen::PointerButtonClick() { selectTool(psPointing, Pointerbutton); }
void TQMMainScreen::DrawToolClick(TLPanelState Tool)
{
    if (QToolButton* button = ToolButton(Tool))
        selectTool(Tool, button);
}

void TQMMainScreen::ShowGridClick() { LabelPanel->SetShowGrid(ShowGrid->isChecked()); }
void TQMMainScreen::SnapToGridClick() { LabelPanel->SetSnapToGrid(SnapToGrid->isChecked()); }
void TQMMainScreen::ShowArtClick() { DoDrawArt(); }

void TQMMainScreen::ZoomSpinnerUpClick() { stepZoom(true); }
void TQMMainScreen::ZoomSpinnerDownClick() { stepZoom(false); }

void TQMMainScreen::stepZoom(bool up)
{
    {
        const qm::TScopedValue busy(Busy, true);
        zoomBy(up);
    }
    keepUndoRecordsLater();
}

void TQMMainScreen::zoomBy(bool up)
{
    LabelPanel->SelectionFrame()->Clear();
    const float zoom = LabelPanel->Zoom();
    const float next = qm::NextZoomStep(zoom, up, fullLabelSize());
    if (next != zoom)
        LabelPanel->SetZoom(next);
    ZoomCaption->setText(QString::number(qm::ZoomPercent(LabelPanel->Zoom())) + QLatin1Char('%'));
    fitScrollContent();
    qm::ProcessMessages();
}

void TQMMainScreen::setZoomStep(float zoom)
{
    {
        const qm::TScopedValue busy(Busy, true);
        LabelPanel->SelectionFrame()->Clear();
        LabelPanel->SetZoom(zoom);
        ZoomCaption->setText(QString::number(qm::ZoomPercent(LabelPanel->Zoom())) +
                             QLatin1Char('%'));
        fitScrollContent();
        qm::ProcessMessages();
    }
    keepUndoRecordsLater();
}

QSize TQMMainScreen::fullLabelSize() const
{
    const double zoom = double(LabelPanel->Zoom());
    return QSize(int(qm::Round(LabelPanel->width() / zoom)),
                 int(qm::Round(LabelPanel->height() / zoom)));
}

void TQMMainScreen::ZoomActualSizeClick()
{
    setZoomStep(1.0f);
}

void TQMMainScreen::ZoomToFitClick()
{
    // The design area as it is without scroll bars, less the white margin
    // fitScrollContent keeps around the label.
    const QSize area = ScrollBox1->maximumViewportSize();
    const QPoint margin = LabelPanel->pos();
    const QSize room(area.width() - 2 * margin.x(), area.height() - 2 * margin.y());
    setZoomStep(qm::FitZoomStep(fullLabelSize(), room));
}

void TQMMainScreen::LabelPanelChangeEvent(TGBasePanel*)
{
    if (FirstActivationDone())
        SetChangesMade(true);
}

void TQMMainScreen::LabelPanelDroppedObjectEvent(QRect)
{
    PointerButtonClick();
}

void TQMMainScreen::LabelPanelMouseMove(Qt::KeyboardModifiers, int X, int Y)
{
    int left = X;
    int top = Y;
    TGHandle* frame = LabelPanel->SelectionFrame();
    if (frame->Count() > 0) {
        left = frame->Left();
        top = frame->Top();
    }
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Inches of the design: the panel shows an inch of the label as the
    // screen's inch times the zoom.
    const double perInch =
        std::max(1e-3, double(qm::Screen().PixelsPerInch()) * double(LabelPanel->Zoom()));
    CoordinateLeft->setText(QStringLiteral("Left: ") + locale.toString(left / perInch, 'f', 2));
    CoordinateTop->setText(QStringLiteral("Top: ") + locale.toString(top / perInch, 'f', 2));
}

void TQMMainScreen::mnuDefaultFontClick()
{
    // A stored name such as "Arial" may be served by a substitute face that
    // the dialog lists under its own name; show that face, and keep the
    // stored name when the user leaves the face as it was.
    const QFont current = LabelPanel->Font();
    QFont shown = current;
    const QString resolved = QFontInfo(current).family();
    if (!QFontDatabase::families().contains(current.family(), Qt::CaseInsensitive))
        shown.setFamily(resolved);
    QFontDialog dialog(shown, this);
    dialog.setObjectName(QStringLiteral("FontDialog"));
    dialog.setOption(QFontDialog::DontUseNativeDialog, true);
    m_fontDialog = &dialog;
    if (dialog.exec() == QDialog::Accepted) {
        QFont chosen = dialog.selectedFont();
        // Keep bold and italic as flags; a style name would override them.
        const bool bold = chosen.bold();
        const bool italic = chosen.italic();
        chosen.setStyleName(QString());
        chosen.setBold(bold);
        chosen.setItalic(italic);
        if (chosen.family() == shown.family())
            chosen.setFamily(current.family());
        LabelPanel->SetFont(chosen);
    }
    m_fontDialog = nullptr;
    SetDefaultFontCaption();
    try {
        SavePreferences();
    } catch (const qm::TIniWriteError& e) {
        qm::ShowError(QString::fromUtf8(e.what()));
    }
}

void TQMMainScreen::HelpbuttonClick() { qm::ShowHelpTopic(1073); }
void TQMMainScreen::Contents1Click() { qm::ShowHelpContents(); }
void TQMMainScreen::MouseHelpButtonClick() { qm::TWhatsThis::EnterMode(); }

void TQMMainScreen::About1Click()
{
    TSplashform about(this);
    qm::CenterForm(&about, this);
    about.exec();
}

void TQMMainScreen::Exit1Click() { close(); }
void TQMMainScreen::CloseButtonClick() { close(); }

bool TQMMainScreen::FormKeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    if ((Shift & Qt::KeypadModifier) && (Key == Qt::Key_Plus || Key == Qt::Key_Minus))
        m_keypadZoomKey = Key;
    QScrollBar* bar = ScrollBox1->verticalScrollBar();
    switch (Key) {
    case Qt::Key_PageUp:
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return true;
    case Qt::Key_PageDown:
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return true;
    case Qt::Key_Home:
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        return true;
    case Qt::Key_End:
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In a drawing tool Enter makes the tool's object, as a click on the
        // panel does; with the pointer it saves.
        if (LabelPanel->PlaceNewObject())
            return true;
        if (!SaveButton->isVisible())
            break;
        SaveButtonClick();
        return true;
    case Qt::Key_Escape:
        if (!CancelButton->isVisible())
            break;
        CancelButtonClick();
        return true;
    default:
        break;
    }
    // With the focus on the panel the key goes on to the panel's own key
    // handling (through the focused selection frame); handing it over here
    // as well would run every key command twice.
    if (QApplication::focusWidget() != LabelPanel)
        LabelPanel->PanelKeyDown(Key, Shift);
    return false;
}

bool TQMMainScreen::FormKeyUp(int Key, Qt::KeyboardModifiers Shift)
{
    // With Ctrl the keypad's keys are the zoom items' shortcuts, taken as
    // they are pressed; only a release after a press seen here zooms.
    if (!(Shift & Qt::KeypadModifier) || Key != m_keypadZoomKey)
        return false;
    m_keypadZoomKey = 0;
    if (Key == Qt::Key_Plus) {
        ZoomSpinnerUpClick();
        return true;
    }
    if (Key == Qt::Key_Minus) {
        ZoomSpinnerDownClick();
        return true;
    }
    return false;
}

bool TQMMainScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LabelPanel && event->type() == QEvent::Resize) {
        fitScrollContent();
        return false;
    }
    if ((watched == CoordinateLeft || watched == CoordinateTop) &&
        event->type() == QEvent::MouseButtonDblClick) {
        mnuPositionSize->trigger();
        return true;
    }
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    // Keys meant for this window, seen before its focused control; keys in
    // dialogs and menus over it go their own way.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this || QApplication::activeModalWidget()
        || QApplication::activePopupWidget())
        return false;
    // A key a child leaves unused travels on to its parents; take it once,
    // where it was first delivered.
    QWidget* focus = QApplication::focusWidget();
    if (focus ? widget != focus : widget != this)
        return false;
    // The record spinner takes its own keys (digits, arrows, Home, End): none
    // of them scrolls the design or moves an object.
    if (focus && (focus == RecordSpinner || RecordSpinner->isAncestorOf(focus)))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::KeyPress)
        return FormKeyDown(key->key(), key->modifiers());
    return FormKeyUp(key->key(), key->modifiers());
}
