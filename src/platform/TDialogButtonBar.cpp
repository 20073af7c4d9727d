#include "platform/TDialogButtonBar.h"

#include "platform/ButtonPictures.h"
#include "platform/HelpViewer.h"
#include "platform/MainForm.h"
#include "platform/WindowPlacement.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleHints>

namespace qm {

namespace {

// Takes Enter in the item view it belongs to (see OpenOnEnter).
class TOpenOnEnter : public QObject
{
public:
    // Being a child of the view, the filter is deleted with it, so m_view stays valid for as long
    // as events can arrive.
    explicit TOpenOnEnter(QAbstractItemView* View) : QObject(View), m_view(View)
    {
        View->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(Event);
        // Enter on the numeric keypad carries KeypadModifier; masking it out makes both keys count
        // as plain Enter, while Shift+Enter or Ctrl+Enter still passes through.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            modifiers != Qt::NoModifier)
            return false;
        const QModelIndex current = m_view->currentIndex();
        // With no current item there is nothing to open, so the key takes its normal course.
        if (!current.isValid())
            return false;
        emit m_view->activated(current);
        // Consuming the key keeps it from the view, which could activate the item a second time,
        // and from the dialog, where it would press the default button.
        return true;
    }

private:
    QAbstractItemView* m_view;
};

// Eats the second click of each double click on the item view it belongs
// to (see OpenOnClick): the press that comes within the double-click time
// and distance of the one before, the double click and the release. Told by
// the events' own time stamps, as Qt tells a double click.
class TNoDoubleClick : public QObject
{
public:
    explicit TNoDoubleClick(QAbstractItemView* View) : QObject(View)
    {
        View->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* Event) override
    {
        switch (Event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* press = static_cast<QMouseEvent*>(Event);
            const QStyleHints* hints = QGuiApplication::styleHints();
            const QPoint at = press->position().toPoint();
            m_eating =
                m_hasPress && press->button() == Qt::LeftButton &&
                press->timestamp() - m_lastPress < ulong(hints->mouseDoubleClickInterval()) &&
                (at - m_lastAt).manhattanLength() <= hints->mouseDoubleClickDistance();
            m_hasPress = press->button() == Qt::LeftButton && !m_eating;
            m_lastPress = press->timestamp();
            m_lastAt = at;
            return m_eating;
        }
        case QEvent::MouseButtonDblClick:
            m_eating = true;
            return true;
        case QEvent::MouseButtonRelease:
            if (!m_eating)
                return false;
            m_eating = false;
            return true;
        default:
            return false;
        }
    }

private:
    bool m_hasPress = false;
    bool m_eating = false;
    ulong m_lastPress = 0;
    QPoint m_lastAt;
};

} // namespace

TDialogButtonBar::TDialogButtonBar(QDialog* Dialog, int HelpContext, int MaxWidth)
    : QFrame(Dialog), m_whatsThis(std::make_unique<TWhatsThis>(Dialog, HelpContext, MaxWidth))
{
    setObjectName(QStringLiteral("Panel1"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(p);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    auto button = [this, row](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
        // then take over Enter; turning this off leaves OK as the default.
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    row->addStretch();
    OKButton = button("OKButton", QStringLiteral("Ok"));
    OKButton->setDefault(true);
    Cancelbutton = button("Cancelbutton", QStringLiteral("Cancel"));
    Helpbutton = button("Helpbutton", QStringLiteral("Help"));
    MouseHelpButton = button("MouseHelpButton", QString());
    MouseHelpButton->setIcon(ButtonBarIcon(QStringLiteral("MouseHelp")));
    MouseHelpButton->setIconSize(QSize(22, 22));
    MouseHelpButton->setToolTip(QStringLiteral("What's this?"));

    // HelpContext is captured by value because the constructor's parameter is gone by the time the
    // button is clicked.
    connect(Helpbutton, &QPushButton::clicked, this, [HelpContext]() { ShowHelpTopic(HelpContext); });
    connect(MouseHelpButton, &QPushButton::clicked, this, []() { TWhatsThis::EnterMode(); });
}

TDialogButtonBar::~TDialogButtonBar() = default;

void TDialogButtonBar::SetButtonTexts(const QString& OkText, const QString& CancelText, const QString& HelpText)
{
    m_whatsThis->Add(OKButton, OkText);
    m_whatsThis->Add(Cancelbutton, CancelText);
    m_whatsThis->Add(Helpbutton, HelpText);
}

QFont FormFont()
{
    QFont font(QStringLiteral("Arial"));
    // A size in pixels keeps the text the same height whatever the screen's pixels per inch.
    font.setPixelSize(11);
    return font;
}

void OpenOnEnter(QAbstractItemView* View)
{
    new TOpenOnEnter(View);
}

void OpenOnClick(QAbstractItemView* View)
{
    new TNoDoubleClick(View);
    QObject::connect(View, &QAbstractItemView::clicked, View, [View](const QModelIndex& Index) {
        // Styles that open on a single click already emit it themselves.
        if (Index.isValid() &&
            !View->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, View))
            emit View->activated(Index);
    });
}

void CenterOverMainForm(QWidget* Dialog)
{
    // The size must be settled first, since centring depends on it.
    Dialog->adjustSize();
    CenterForm(Dialog, MainForm());
}

} // namespace qm
