#include "platform/WhatsThis.h"

#include "platform/HelpViewer.h"
#include "platform/LineBreaks.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWhatsThis>

namespace qm {

namespace {

const QString kMoreLine = QStringLiteral("Click here or press F1 for more...");
constexpr int kBorder = 1;
constexpr int kPadding = 5;
constexpr int kSpacing = 6;

// TColor 15269887 ($00E8FFFF): red in the low byte, so R = G = 255, B = 232.
QColor popupColour()
{
    constexpr unsigned colour = 15269887;
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The pop-up: the text, wrapped to the width allowed, then the line that
// leads to the help topic. A press and release inside it, or F1, opens the
// topic; any other key or a press outside closes it (Qt closes a popup
// window on a press outside on its own).
class TWhatsThisPopup : public QWidget
{
public:
    TWhatsThisPopup(const QString& text, int helpContext, int maxWidth)
        : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint), m_helpContext(helpContext)
    {
        setObjectName(QStringLiteral("WhatsThisPopup"));
        setAttribute(Qt::WA_DeleteOnClose);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, popupColour());
        pal.setColor(QPalette::WindowText, Qt::black);
        setPalette(pal);

        const QString body = ShownLineBreaks(text);

        auto* textLabel = makeLabel(body, QStringLiteral("WhatsThisText"));
        auto* moreLabel = makeLabel(kMoreLine, QStringLiteral("WhatsThisMore"));
        QFont moreFont = moreLabel->font();
        moreFont.setUnderline(true);
        moreLabel->setFont(moreFont);

        // As wide as the longest line needs, but never wider than allowed.
        const int inset = kBorder + kPadding;
        const int widest = qMax(1, maxWidth - 2 * inset);
        int natural = QFontMetrics(moreFont).horizontalAdvance(kMoreLine) + 1;
        const QFontMetrics fm(textLabel->font());
        for (const QString& line : body.split(QLatin1Char('\n')))
            natural = qMax(natural, fm.horizontalAdvance(line) + 1);
        const int width = qMin(natural, widest);

        const int textHeight = textLabel->heightForWidth(width);
        const int moreHeight = moreLabel->heightForWidth(width);
        textLabel->setGeometry(inset, inset, width, textHeight);
        moreLabel->setGeometry(inset, inset + textHeight + kSpacing, width, moreHeight);
        setFixedSize(width + 2 * inset, textHeight + kSpacing + moreHeight + 2 * inset);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), popupColour());
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (rect().contains(event->position().toPoint()))
            m_pressed = true;
        else
            close();
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Only a click that began on the pop-up counts; the release of the
        // click that opened it does not.
        if (m_pressed && rect().contains(event->position().toPoint()))
            openHelp();
        m_pressed = false;
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_F1:
            openHelp();
            break;
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
            break; // a modifier on its own is not a key press yet
        default:
            close();
        }
    }

private:
    QLabel* makeLabel(const QString& text, const QString& name)
    {
        auto* label = new QLabel(text, this);
        label->setObjectName(name);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }

    void openHelp()
    {
        const int topic = m_helpContext;
        close();
        if (topic > 0)
            ShowHelpTopic(topic);
        else
            ShowHelpContents();
    }

    int m_helpContext;
    bool m_pressed = false;
};

QPointer<TWhatsThisPopup>& popupSlot()
{
    static QPointer<TWhatsThisPopup> popup;
    return popup;
}

// Knows which TWhatsThis holds the text of each control, and turns Qt's
// What's-This request for such a control into our pop-up.
class TWhatsThisFilter : public QObject
{
public:
    using QObject::QObject;

    void Register(const QWidget* control, TWhatsThis* owner) { m_owners.insert(control, owner); }
    void Unregister(const QWidget* control) { m_owners.remove(control); }
    void UnregisterAll(const TWhatsThis* owner)
    {
        m_owners.removeIf([owner](const auto& entry) { return entry.value() == owner; });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::WhatsThis || !watched->isWidgetType())
            return false;
        auto* control = static_cast<QWidget*>(watched);
        TWhatsThis* owner = m_owners.value(control);
        if (!owner || owner->TextFor(control).isEmpty())
            return false; // a child without text: Qt passes the request to its parent
        const QPoint globalPos = static_cast<QHelpEvent*>(event)->globalPos();
        QWhatsThis::leaveWhatsThisMode();
        owner->Show(control, globalPos);
        event->accept();
        return true;
    }

private:
    QHash<const QWidget*, TWhatsThis*> m_owners;
};

// Owned by the application object and installed on it once; null once the
// application object is gone (forms torn down after it have nothing to undo).
TWhatsThisFilter* filter()
{
    static QPointer<TWhatsThisFilter> instance;
    if (!instance && qApp) {
        instance = new TWhatsThisFilter(qApp);
        qApp->installEventFilter(instance);
    }
    return instance;
}

} // namespace

TWhatsThis::TWhatsThis(QWidget* form, int HelpContext, int MaxWidth)
    : m_form(form), m_helpContext(HelpContext), m_maxWidth(MaxWidth)
{
    // The form owns the menu; a TWhatsThis that goes first deletes it itself.
    m_menu = new QMenu(form);
    m_menu->setObjectName(QStringLiteral("WhatsThisMenu"));
    QAction* item = m_menu->addAction(QStringLiteral("What's this?"));
    item->setObjectName(QStringLiteral("Whatsthis"));
    m_connections.push_back(QObject::connect(item, &QAction::triggered, [this] {
        if (m_menuControl)
            Show(m_menuControl, m_menuPos);
    }));
    filter();
}

TWhatsThis::~TWhatsThis()
{
    for (const auto& connection : m_connections)
        QObject::disconnect(connection);
    if (TWhatsThisFilter* f = filter())
        f->UnregisterAll(this);
    delete m_menu.data();
}

void TWhatsThis::Add(QWidget* control, const QString& text)
{
    if (!control)
        return;
    const bool known = m_texts.contains(control);
    m_texts.insert(control, text);
    control->setWhatsThis(text);
    if (TWhatsThisFilter* f = filter())
        f->Register(control, this);
    if (known)
        return;

    for (QWidget* child : control->findChildren<QWidget*>())
        if (child->contextMenuPolicy() == Qt::DefaultContextMenu)
            child->setContextMenuPolicy(Qt::NoContextMenu); // the request goes on to control
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    m_connections.push_back(QObject::connect(
        control, &QWidget::customContextMenuRequested, [this, control](QPoint pos) {
            // A scroll area reports the position in its viewport.
            QWidget* origin = control;
            if (auto* area = qobject_cast<QAbstractScrollArea*>(control))
                origin = area->viewport();
            openMenu(control, origin->mapToGlobal(pos));
        }));
    m_connections.push_back(QObject::connect(control, &QObject::destroyed, [this, control] {
        m_texts.remove(control);
        if (TWhatsThisFilter* f = filter())
            f->Unregister(control);
    }));
}

QMenu* TWhatsThis::WhatsThisMenu() const
{
    return m_menu;
}

QString TWhatsThis::TextFor(const QWidget* control) const
{
    return m_texts.value(control);
}

void TWhatsThis::openMenu(QWidget* control, QPoint globalPos)
{
    if (!m_menu)
        return;
    m_menuControl = control;
    m_menuPos = globalPos;
    m_menu->popup(globalPos);
}

void TWhatsThis::Show(QWidget* control, QPoint pos)
{
    const QString text = TextFor(control);
    if (QWidget* old = popupSlot())
        old->close();
    if (text.isEmpty())
        return;
    auto* popup = new TWhatsThisPopup(text, m_helpContext, m_maxWidth); // deletes itself on close
    popupSlot() = popup;

    // Kept wholly on the screen the point is on.
    QScreen* screen = QGuiApplication::screenAt(pos);
    if (!screen)
        screen = control ? control->screen() : QGuiApplication::primaryScreen();
    QPoint at = pos;
    if (screen) {
        const QRect area = screen->availableGeometry();
        at.setX(qMax(area.left(), qMin(at.x(), area.right() + 1 - popup->width())));
        at.setY(qMax(area.top(), qMin(at.y(), area.bottom() + 1 - popup->height())));
    }
    popup->move(at);
    // The pop-up holds the pointer while it is up, so the control it explains
    // never hears the pointer leave it: once the pop-up goes, a control the
    // pointer is no longer over stops being drawn as under the pointer (an
    // auto-raised tool button would stay raised).
    QObject::connect(popup, &QObject::destroyed, [shownFor = QPointer<QWidget>(control)] {
        if (!shownFor || !shownFor->underMouse())
            return;
        if (shownFor->rect().contains(shownFor->mapFromGlobal(QCursor::pos())))
            return;
        shownFor->setAttribute(Qt::WA_UnderMouse, false);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(shownFor, &leave);
        shownFor->update();
    });
    popup->show();
}

void TWhatsThis::EnterMode()
{
    QWhatsThis::enterWhatsThisMode();
}

QWidget* TWhatsThis::CurrentPopup()
{
    QWidget* popup = popupSlot();
    return popup && popup->isVisible() ? popup : nullptr;
}

} // namespace qm
