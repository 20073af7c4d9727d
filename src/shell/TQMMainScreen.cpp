#include "shell/TQMMainScreen.h"

#include "objects/LabelObjects.h"
#include "platform/ButtonPictures.h"
#include "platform/Component.h"
#include "platform/Directories.h"
#include "platform/HelpViewer.h"
#include "platform/LineBreaks.h"
#include "platform/MainForm.h"
#include "platform/MessageBoxes.h"
#include "platform/TSpinButton.h"
#include "platform/WhatsThis.h"
#include "printing/TCsvReader.h"
#include "shell/TMRUFileList.h"
#include "surface/ObjectKinds.h"
#include "surface/TGHandle.h"
#include "surface/TGQuillmarkPanel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Hints use "\r" for a line break, as the tool-bar texts are written.
QString hintText(const char* text)
{
    return qm::ShownLineBreaks(QString::fromLatin1(text));
}

QToolButton* toolButton(QWidget* parent, const QString& name, const QString& hint,
                        const QIcon& icon)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(qm::ShownLineBreaks(hint));
    b->setIcon(icon);
    b->setIconSize(QSize(24, 24));
    // 30 wide: the whole bar, zoom to fit and the toggles included, fits
    // the window at its first width (602).
    b->setFixedSize(30, 32);
    b->setCheckable(true);
    b->setAutoRaise(true);
    // Reached with Tab (Space presses it), not taken by a click: the
    // focus stays in the design area while the mouse picks tools.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// Makes one button of the lower bar. Unlike a tool button it can be reached with Tab, though a
// click still does not move the focus to it. A null hint leaves the button without a tooltip, and
// an empty caption gives a bare icon.
QToolButton* barButton(QWidget* parent, const char* name, const QString& caption, const char* hint,
                       const QString& picture)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    if (hint)
        b->setToolTip(hintText(hint));
    b->setIcon(qm::ButtonBarIcon(picture));
    b->setIconSize(QSize(24, 24));
    b->setAutoRaise(true);
    b->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

} // namespace

TQMMainScreen::TQMMainScreen(QString PreferencesFile, QWidget* parent)
    : QMainWindow(parent),
      m_preferencesFile(PreferencesFile.isEmpty() ? qm::PreferencesFileName() : std::move(PreferencesFile)),
      m_components(std::make_unique<qm::TComponent>())
{
    qm::RegisterLabelObjects();
    setObjectName(QStringLiteral("QMMainScreen"));
    setWindowTitle(QStringLiteral("Quillmark II"));
    // Label files dropped anywhere on the window open; the panel takes pictures.
    setAcceptDrops(true);
    qm::SetMainForm(this);
    buildWindow();
    FormCreate();
}

TQMMainScreen::~TQMMainScreen()
{
    // The application-wide filter comes off first, so that events sent while the objects below are
    // freed no longer pass through it.
    qApp->removeEventFilter(this);
    // The label objects belong to the component owner but live on the panel;
    // free them while the panel still stands.
    m_components.reset();
}

void TQMMainScreen::buildWindow()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientArea"));
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildLayoutBar());
    column->addWidget(buildToolBar());

    ScrollBox1 = new QScrollArea(central);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setBackgroundRole(QPalette::Base);
    QPalette white = ScrollBox1->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Window, Qt::white);
    ScrollBox1->setPalette(white);
    m_scrollContent = new QWidget;
    m_scrollContent->setObjectName(QStringLiteral("ScrollContent"));
    m_scrollContent->setAutoFillBackground(true);
    m_scrollContent->setPalette(white);
    LabelPanel = new TGQuillmarkPanel(m_components.get(), m_scrollContent);
    LabelPanel->setObjectName(QStringLiteral("LabelPanel"));
    LabelPanel->move(21, 20);
    LabelPanel->resize(338, 188);
    LabelPanel->SetDrawOutline(true);
    LabelPanel->SetGridSize(gs4x4);
    LabelPanel->SetShowGrid(false);
    LabelPanel->SetSnapToGrid(false);
    LabelPanel->SetPanelState(psPointing);
    LabelPanel->PreferencesFile = m_preferencesFile;
    LabelPanel->installEventFilter(this);
    ScrollBox1->setWidget(m_scrollContent);
    fitScrollContent();
    column->addWidget(ScrollBox1, 1);
    column->addWidget(buildButtonBar());
    setCentralWidget(central);

    buildMenus();
    registerWhatsThis();

    LabelPanel->OnMouseMove = [this](Qt::KeyboardModifiers shift, int x, int y) {
        LabelPanelMouseMove(shift, x, y);
    };
    LabelPanel->DroppedObjectEvent = [this](QRect r) { LabelPanelDroppedObjectEvent(r); };
    LabelPanel->DesignStepEvent = [this](const QString& name) { LabelPanelDesignStep(name); };
    // Undo and Redo head the panel menu as well.
    QMenu* panelMenu = LabelPanel->PanelMenu();
    QAction* first = panelMenu->actions().value(0);
    panelMenu->insertActions(first, {mnuUndo, mnuRedo});
    panelMenu->insertSeparator(first);
    updateUndoItems();

    // The window sees every key before the focused control does.
    qApp->installEventFilter(this);
    ScrollBox1->setFocus();
    resize(602, 404 + menuBar()->sizeHint().height());
}

QWidget* TQMMainScreen::buildLayoutBar()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("LayoutBar"));
    bar->setFixedHeight(27);
    bar->setAutoFillBackground(true);
    QPalette p = bar->palette();
    p.setColor(QPalette::Window, QColor(0, 0, 128));
    p.setColor(QPalette::WindowText, Qt::white);
    bar->setPalette(p);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 8, 0);
    auto* caption = new QLabel(QStringLiteral("Layout:"), bar);
    caption->setObjectName(QStringLiteral("LayoutCaption"));
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    TemplateType = new QLabel(bar);
    TemplateType->setObjectName(QStringLiteral("TemplateType"));
    CoordinateLeft = new QLabel(QStringLiteral("Left:"), bar);
    CoordinateLeft->setObjectName(QStringLiteral("CoordinateLeft"));
    CoordinateTop = new QLabel(QStringLiteral("Top:"), bar);
    CoordinateTop->setObjectName(QStringLiteral("CoordinateTop"));
    for (QLabel* l : {CoordinateLeft, CoordinateTop}) {
        l->setMinimumWidth(70);
        // A double click opens Position and Size (eventFilter).
        l->setToolTip(QStringLiteral("Double-click to set the position and size of the selected "
                                     "objects"));
    }
    StatusMessage = new QLabel(bar);
    StatusMessage->setObjectName(QStringLiteral("StatusMessage"));
    m_statusTimer = new QTimer(this);
    m_statusTimer->setSingleShot(true);
    connect(m_statusTimer, &QTimer::timeout, StatusMessage, &QLabel::clear);
    row->addWidget(caption);
    row->addWidget(TemplateType, 1);
    row->addWidget(StatusMessage);
    row->addWidget(CoordinateLeft);
    row->addWidget(CoordinateTop);
    return bar;
}

void TQMMainScreen::ShowStatusMessage(const QString& Text)
{
    StatusMessage->setText(Text);
    m_statusTimer->start(10000);
}

QWidget* TQMMainScreen::buildToolBar()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setFixedHeight(38);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(1);

    // The pointer, then every registered drawing tool in its order; a
    // button's id in the group is its tool's panel state.
    m_toolGroup = new QButtonGroup(this);
    m_toolGroup->setExclusive(true);
    Pointerbutton = toolButton(bar, QStringLiteral("Pointerbutton"),
                               QStringLiteral("Selection tool"), qm::PointerIcon());
    m_toolGroup->addButton(Pointerbutton, psPointing);
    connect(Pointerbutton, &QToolButton::clicked, this, &TQMMainScreen::PointerButtonClick);
    row->addWidget(Pointerbutton);
    for (const qm::TToolKind* tool : qm::DrawingTools()) {
        QToolButton* button = toolButton(bar, tool->ButtonName, tool->Hint,
                                         qm::Icon(tool->Picture, qm::ToolPictureSize));
        m_toolGroup->addButton(button, tool->Id);
        const TLPanelState id = tool->Id;
        connect(button, &QToolButton::clicked, this, [this, id]() { DrawToolClick(id); });
        row->addWidget(button);
    }

    row->addSpacing(10);
    ZoomSpinner = new qm::TSpinButton(bar);
    ZoomSpinner->setObjectName(QStringLiteral("ZoomSpinner"));
    ZoomSpinner->setToolTip(
        hintText("Press plus (+) or minus (-) to \rincrease or decrease the zoom percentage"));
    connect(ZoomSpinner, &qm::TSpinButton::UpClick, this, &TQMMainScreen::ZoomSpinnerUpClick);
    connect(ZoomSpinner, &qm::TSpinButton::DownClick, this, &TQMMainScreen::ZoomSpinnerDownClick);
    ZoomCaption = new QLabel(QStringLiteral("100%"), bar);
    ZoomCaption->setObjectName(QStringLiteral("ZoomCaption"));
    ZoomCaption->setMinimumWidth(36);
    row->addWidget(ZoomSpinner);
    row->addWidget(ZoomCaption);
    ZoomToFitButton = toolButton(bar, QStringLiteral("ZoomToFitButton"),
                                 QStringLiteral("Zoom to fit (Ctrl+Shift+F)\rShow the whole label"),
                                 qm::ZoomToFitIcon());
    ZoomToFitButton->setCheckable(false);
    connect(ZoomToFitButton, &QToolButton::clicked, this, &TQMMainScreen::ZoomToFitClick);
    row->addWidget(ZoomToFitButton);

    // The record view: the spinner's own text says "Fields" or "n of m".
    row->addSpacing(6);
    RecordCaption = new QLabel(QStringLiteral("&Record"), bar);
    RecordCaption->setObjectName(QStringLiteral("RecordCaption"));
    RecordSpinner = new QSpinBox(bar);
    RecordSpinner->setObjectName(QStringLiteral("RecordSpinner"));
    RecordSpinner->setSpecialValueText(QStringLiteral("Fields"));
    RecordSpinner->setToolTip(QStringLiteral("The record of the data file the design shows"));
    RecordSpinner->setFocusPolicy(Qt::StrongFocus);
    RecordCaption->hide();
    RecordSpinner->hide();
    RecordSpinner->setKeyboardTracking(false);
    RecordSpinner->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    RecordCaption->setBuddy(RecordSpinner);
    connect(RecordSpinner, &QSpinBox::valueChanged, this, &TQMMainScreen::RecordSpinnerChange);
    row->addWidget(RecordCaption);
    row->addWidget(RecordSpinner);

    row->addSpacing(10);
    struct Toggle
    {
        QToolButton** button;
        const char* name;
        const char* hint;
        void (TQMMainScreen::*handler)();
    };
    const Toggle toggles[] = {
        {&ShowGrid, "ShowGrid", "Show grid toggle", &TQMMainScreen::ShowGridClick},
        {&SnapToGrid, "SnapToGrid", "Snap to Grid toggle", &TQMMainScreen::SnapToGridClick},
        {&ShowArt, "ShowArt", "Show art toggle", &TQMMainScreen::ShowArtClick},
    };
    for (const Toggle& t : toggles) {
        *t.button = toolButton(bar, QString::fromLatin1(t.name), QString::fromLatin1(t.hint),
                               qm::ToggleIcon(QString::fromLatin1(t.name)));
        connect(*t.button, &QToolButton::clicked, this, t.handler);
        row->addWidget(*t.button);
    }
    row->addStretch();
    return bar;
}

// Builds the bar of commands at the bottom. Save and Cancel are made and connected like the rest
// but start hidden.
QWidget* TQMMainScreen::buildButtonBar()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("ButtonBar"));
    bar->setFixedHeight(47);
    bar->setAutoFillBackground(true);
    QPalette p = bar->palette();
    p.setColor(QPalette::Window, QColor(128, 128, 128));
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::WindowText, Qt::white);
    bar->setPalette(p);
    bar->setStyleSheet(QStringLiteral("QToolButton { color: white; border: none; padding: 2px 6px; }"
                                      "QToolButton:hover { background: rgb(150, 150, 150); }"
                                      "QToolButton:disabled { color: rgb(200, 200, 200); }"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 4, 6, 4);

    SaveButton = barButton(bar, "SaveButton", QStringLiteral("&Save"), "Click to save changes", QStringLiteral("Save"));
    CancelButton = barButton(bar, "CancelButton", QStringLiteral("&Cancel"), "Click to cancel changes",
                             QStringLiteral("Cancel"));
    PrintNow = barButton(bar, "PrintNow", QStringLiteral("&Print/Preview"), nullptr, QStringLiteral("Print"));
    Helpbutton = barButton(bar, "Helpbutton", QStringLiteral("Help"), "Click for Windows help", QStringLiteral("Help"));
    MouseHelpButton = barButton(bar, "MouseHelpButton", QString(), "Click for mouse help on individual items",
                                QStringLiteral("MouseHelp"));
    CloseButton = barButton(bar, "CloseButton", QStringLiteral("E&xit"), "Click to exit", QStringLiteral("Exit"));
    for (QToolButton* b : {SaveButton, CancelButton, PrintNow, Helpbutton, MouseHelpButton, CloseButton})
        row->addWidget(b);
    row->addStretch();
    // A hidden widget takes no room in the row, so Print/Preview stands at the left edge until
    // these two are shown.
    SaveButton->hide();
    CancelButton->hide();

    connect(SaveButton, &QToolButton::clicked, this, &TQMMainScreen::SaveButtonClick);
    connect(CancelButton, &QToolButton::clicked, this, &TQMMainScreen::CancelButtonClick);
    connect(PrintNow, &QToolButton::clicked, this, &TQMMainScreen::PrintNowClick);
    connect(Helpbutton, &QToolButton::clicked, this, &TQMMainScreen::HelpbuttonClick);
    connect(MouseHelpButton, &QToolButton::clicked, this, &TQMMainScreen::MouseHelpButtonClick);
    connect(CloseButton, &QToolButton::clicked, this, &TQMMainScreen::CloseButtonClick);
    return bar;
}

void TQMMainScreen::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    FileMenu = bar->addMenu(QStringLiteral("&File"));
    FileMenu->setObjectName(QStringLiteral("FileMenu"));
    QMenu* newMenu = FileMenu->addMenu(QStringLiteral("&New"));
    newMenu->setObjectName(QStringLiteral("New1"));
    mnuNewFromTemplate = newMenu->addAction(QStringLiteral("From Template"));
    mnuNewUserDefinedLayout = newMenu->addAction(QStringLiteral("User Defined Layout"));
    Open1 = FileMenu->addAction(QStringLiteral("&Open"));
    Delete1 = FileMenu->addAction(QStringLiteral("&Delete"));
    FileMenu->addSeparator();
    mnuSave = FileMenu->addAction(QStringLiteral("Save"));
    mnuSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuSaveAs = FileMenu->addAction(QStringLiteral("Save &As..."));
    FileMenu->addSeparator();
    mnuMergeData = FileMenu->addAction(QStringLiteral("&Merge Data\u2026"));
    mnuPrint = FileMenu->addAction(QStringLiteral("&Print or Preview"));
    mnuExportPdf = FileMenu->addAction(QStringLiteral("&Export PDF\u2026"));
    PrinterFineTuning1 = FileMenu->addAction(QStringLiteral("Printer Fine &Tuning"));
    FileMenu->addSeparator();
    Exit1 = FileMenu->addAction(QStringLiteral("E&xit"));
    connect(Exit1, &QAction::triggered, this, &TQMMainScreen::Exit1Click);

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    mnuUndo = edit->addAction(QStringLiteral("Undo"));
    mnuUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuRedo = edit->addAction(QStringLiteral("Redo"));
    mnuRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    connect(mnuUndo, &QAction::triggered, this, &TQMMainScreen::mnuUndoClick);
    connect(mnuRedo, &QAction::triggered, this, &TQMMainScreen::mnuRedoClick);
    edit->addSeparator();
    // The panel's own commands, so they can be found without its context
    // menu; the shortcuts take the keys before the panel's key handling.
    mnuCut = edit->addAction(QStringLiteral("Cu&t"));
    mnuCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    mnuCopy = edit->addAction(QStringLiteral("&Copy"));
    mnuCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuPaste = edit->addAction(QStringLiteral("&Paste"));
    mnuPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    mnuDeleteObjects = edit->addAction(QStringLiteral("De&lete"));
    mnuDeleteObjects->setShortcut(QKeySequence(Qt::Key_Delete));
    edit->addSeparator();
    mnuSelectAll = edit->addAction(QStringLiteral("Select &All"));
    mnuSelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    mnuPositionSize = edit->addAction(QStringLiteral("Position and Si&ze\u2026"));
    edit->addSeparator();
    connect(mnuCut, &QAction::triggered, this, [this]() { LabelPanel->ClipboardCommand(TClipboardOp::Cut); });
    connect(mnuCopy, &QAction::triggered, this, [this]() { LabelPanel->ClipboardCommand(TClipboardOp::Copy); });
    connect(mnuPaste, &QAction::triggered, this, [this]() { LabelPanel->ClipboardCommand(TClipboardOp::Paste); });
    connect(mnuDeleteObjects, &QAction::triggered, this,
            [this]() { LabelPanel->ClipboardCommand(TClipboardOp::Delete); });
    connect(mnuSelectAll, &QAction::triggered, this, [this]() { LabelPanel->SelectAll(); });
    connect(mnuPositionSize, &QAction::triggered, this,
            [this]() { LabelPanel->PositionSizeCommand(); });
    // The open menu offers the clipboard commands as the panel's menu does,
    // only when they have something to act on; closed, it leaves them
    // enabled, so their keys still reach the panel (which then does nothing).
    const std::pair<QAction*, TClipboardOp> clipboardItems[] = {
        {mnuCut, TClipboardOp::Cut},
        {mnuCopy, TClipboardOp::Copy},
        {mnuPaste, TClipboardOp::Paste},
        {mnuDeleteObjects, TClipboardOp::Delete}};
    connect(edit, &QMenu::aboutToShow, this, [this, clipboardItems]() {
        for (const auto& [item, op] : clipboardItems)
            item->setEnabled(LabelPanel->ClipboardCommandApplies(op));
        mnuPositionSize->setEnabled(LabelPanel->SelectionFrame()->Count() > 0);
    });
    connect(edit, &QMenu::aboutToHide, this, [this, clipboardItems]() {
        for (const auto& [item, op] : clipboardItems)
            item->setEnabled(true);
        mnuPositionSize->setEnabled(true);
    });
    mnuDefaultFont = edit->addAction(QStringLiteral("&Default Font - "));
    connect(mnuDefaultFont, &QAction::triggered, this, &TQMMainScreen::mnuDefaultFontClick);
    QMenu* change = edit->addMenu(QStringLiteral("Change Label Layout"));
    change->setObjectName(QStringLiteral("ChangeLabelLayout1"));
    mnuChangeFromTemplate = change->addAction(QStringLiteral("From Template"));
    mnuChangeUserDefinedLayout = change->addAction(QStringLiteral("User Defined Layout"));

    // Every drawing tool, in the tool bar's order, as the registry names it.
    InsertMenu = bar->addMenu(QStringLiteral("&Insert"));
    InsertMenu->setObjectName(QStringLiteral("InsertMenu"));
    for (const qm::TToolKind* tool : qm::DrawingTools()) {
        QAction* item = InsertMenu->addAction(tool->MenuCaption);
        item->setObjectName(QStringLiteral("mnuInsert") + tool->ButtonName);
        item->setShortcut(tool->Shortcut);
        item->setData(int(tool->Id));
        item->setIcon(qm::Icon(tool->Picture, qm::ToolPictureSize));
        const TLPanelState id = tool->Id;
        connect(item, &QAction::triggered, this, [this, id]() { DrawToolClick(id); });
    }

    ViewMenu = bar->addMenu(QStringLiteral("&View"));
    ViewMenu->setObjectName(QStringLiteral("ViewMenu"));
    mnuZoomIn = ViewMenu->addAction(QStringLiteral("Zoom &In"));
    // Plus is Shift and = on many keyboards: both ways, and the keypad's.
    mnuZoomIn->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus),
         QKeySequence(Qt::CTRL | Qt::Key_Equal),
         QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus))});
    mnuZoomOut = ViewMenu->addAction(QStringLiteral("Zoom &Out"));
    mnuZoomOut->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Minus),
         QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus))});
    mnuZoomActualSize = ViewMenu->addAction(QStringLiteral("&Actual Size (100 %)"));
    mnuZoomActualSize->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_0),
         QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_0))});
    mnuZoomToFit = ViewMenu->addAction(QStringLiteral("Zoom to &Fit"));
    mnuZoomToFit->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    mnuZoomToFit->setIcon(qm::ZoomToFitIcon());
    connect(mnuZoomIn, &QAction::triggered, this, &TQMMainScreen::ZoomSpinnerUpClick);
    connect(mnuZoomOut, &QAction::triggered, this, &TQMMainScreen::ZoomSpinnerDownClick);
    connect(mnuZoomActualSize, &QAction::triggered, this, &TQMMainScreen::ZoomActualSizeClick);
    connect(mnuZoomToFit, &QAction::triggered, this, &TQMMainScreen::ZoomToFitClick);

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    Contents1 = help->addAction(QStringLiteral("&Contents"));
    About1 = help->addAction(QStringLiteral("&About"));
    connect(Contents1, &QAction::triggered, this, &TQMMainScreen::Contents1Click);
    connect(About1, &QAction::triggered, this, &TQMMainScreen::About1Click);

    const std::pair<QAction*, const char*> names[] = {
        {mnuNewFromTemplate, "mnuNewFromTemplate"},
        {mnuNewUserDefinedLayout, "mnuNewUserDefinedLayout"},
        {Open1, "Open1"},
        {Delete1, "Delete1"},
        {mnuSave, "mnuSave"},
        {mnuSaveAs, "mnuSaveAs"},
        {mnuMergeData, "mnuMergeData"},
        {mnuPrint, "mnuPrint"},
        {mnuExportPdf, "mnuExportPdf"},
        {PrinterFineTuning1, "PrinterFineTuning1"},
        {Exit1, "Exit1"},
        {mnuUndo, "mnuUndo"},
        {mnuRedo, "mnuRedo"},
        {mnuCut, "mnuCut"},
        {mnuCopy, "mnuCopy"},
        {mnuPaste, "mnuPaste"},
        {mnuDeleteObjects, "mnuDeleteObjects"},
        {mnuSelectAll, "mnuSelectAll"},
        {mnuPositionSize, "mnuPositionSize"},
        {mnuDefaultFont, "mnuDefaultFont"},
        {mnuChangeFromTemplate, "mnuChangeFromTemplate"},
        {mnuChangeUserDefinedLayout, "mnuChangeUserDefinedLayout"},
        {Contents1, "Contents1"},
        {About1, "About1"},
        {mnuZoomIn, "mnuZoomIn"},
        {mnuZoomOut, "mnuZoomOut"},
        {mnuZoomActualSize, "mnuZoomActualSize"},
        {mnuZoomToFit, "mnuZoomToFit"},
    };
    for (const auto& [action, name] : names)
        action->setObjectName(QString::fromLatin1(name));

    connect(mnuNewFromTemplate, &QAction::triggered, this, &TQMMainScreen::mnuNewFromTemplateClick);
    connect(mnuNewUserDefinedLayout, &QAction::triggered, this, &TQMMainScreen::mnuNewUserDefinedLayoutClick);
    connect(Open1, &QAction::triggered, this, &TQMMainScreen::Open1Click);
    connect(Delete1, &QAction::triggered, this, &TQMMainScreen::Delete1Click);
    connect(mnuSave, &QAction::triggered, this, &TQMMainScreen::mnuSaveClick);
    connect(mnuSaveAs, &QAction::triggered, this, &TQMMainScreen::mnuSaveAsClick);
    connect(mnuChangeFromTemplate, &QAction::triggered, this, &TQMMainScreen::mnuChangeFromTemplateClick);
    connect(mnuChangeUserDefinedLayout, &QAction::triggered, this, &TQMMainScreen::mnuChangeUserDefinedLayoutClick);
    connect(mnuMergeData, &QAction::triggered, this, &TQMMainScreen::mnuMergeDataClick);
    connect(mnuPrint, &QAction::triggered, this, &TQMMainScreen::mnuPrintClick);
    connect(mnuExportPdf, &QAction::triggered, this, &TQMMainScreen::mnuExportPdfClick);
    connect(PrinterFineTuning1, &QAction::triggered, this, &TQMMainScreen::PrinterFineTuning1Click);
}

void TQMMainScreen::registerWhatsThis()
{
    m_whatsThis = std::make_unique<qm::TWhatsThis>(this, 1073);
    const QString zoom = QStringLiteral(
        "Press plus (+) or minus (-) to increase or decrease the zoom view percentage.\n\n"
        "NOTE: WYSIWYG Accuracy is best at 100%");
    const QString coordinates = QStringLiteral(
        "The position of the pointer, or of the selected objects, in inches from the top left "
        "corner of the label.\n\nDouble-click here to set the position and size of the "
        "selected objects by number.");
    const QString record = QStringLiteral(
        "Shows the label with a record of the data file (File, Merge Data) in place of its "
        "fields, such as {{Name}}. \"Fields\" shows the fields as typed.\n\n"
        "Only a view: the label keeps its fields. Shown while there is a data file.");
    const std::pair<QWidget*, QString> texts[] = {
        {CancelButton, QStringLiteral("Click here to cancel changes to this label")},
        {CloseButton, QStringLiteral("Click here to exit Quillmark")},
        {Helpbutton, QStringLiteral("Click to bring up Windows Help for the program")},
        {Pointerbutton,
         QStringLiteral(
             "Click here to use the pointer tool, for selecting and moving objects on the label")},
        {SaveButton, QStringLiteral("Click here to save changes to this label")},
        {ShowArt,
         QStringLiteral("Check here to toggle viewing of any art that is preprinted on this label. "
                        "This includes any non-printable areas, like the center of an audio "
                        "cassette label.")},
        {ShowGrid, QStringLiteral("Check here to toggle showing the grid")},
        {SnapToGrid,
         QStringLiteral(
             "Click here to toggle having objects snap to the grid when moved with the mouse")},
        {ZoomCaption, zoom},
        {ZoomToFitButton,
         QStringLiteral("Click here to choose the largest zoom that shows the whole label in the "
                        "window (Ctrl+Shift+F). Ctrl+plus and Ctrl+minus zoom in and out, Ctrl+0 "
                        "shows the label at 100%.")},
        {ZoomSpinner, zoom},
        {CoordinateLeft, coordinates},
        {CoordinateTop, coordinates},
        {RecordSpinner, record},
        {RecordCaption, record},
    };
    for (const auto& [control, text] : texts)
        m_whatsThis->Add(control, text);
    for (const qm::TToolKind* tool : qm::DrawingTools())
        if (QToolButton* button = ToolButton(tool->Id))
            m_whatsThis->Add(button, tool->WhatsThis);
}

QAction* TQMMainScreen::InsertItem(TLPanelState Tool) const
{
    if (InsertMenu && Tool != psPointing)
        for (QAction* item : InsertMenu->actions())
            if (item->data().toInt() == int(Tool))
                return item;
    return nullptr;
}

QToolButton* TQMMainScreen::ToolButton(TLPanelState Tool) const
{
    return m_toolGroup ? qobject_cast<QToolButton*>(m_toolGroup->button(Tool)) : nullptr;
}

// Sizes the scrolled content to the panel. The scroll area does not do this by itself, so it has
// to be called again whenever the panel's size or place changes.
void TQMMainScreen::fitScrollContent()
{
    // The panel stands at 21, 20 in the white design area; leave the same
    // margin on the far sides so the whole label can be scrolled into view.
    const QRect r = LabelPanel->geometry();
    // QRect's right and bottom are the last pixels inside, one less than left plus width or top
    // plus height, hence the + 1. A panel of 338 by 188 at 21, 20 has right 358 and bottom 207,
    // which gives a content of 380 by 228.
    m_scrollContent->resize(r.right() + 1 + 21, r.bottom() + 1 + 20);
}
