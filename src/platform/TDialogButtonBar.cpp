#include "platform/TDialogButtonBar.h"

#include "platform/ButtonPictures.h"
#include "platform/HelpViewer.h"
#include "platform/MainForm.h"
#include "platform/WindowPlacement.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>

namespace qm {

namespace {

// Takes Enter in the item view it belongs to (see OpenOnEnter).
class TOpenOnEnter : public QObject
{
public:
    explicit TOpenOnEnter(QAbstractItemView* View) : QObject(View), m_view(View)
    {
        View->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(Event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            modifiers != Qt::NoModifier)
            return false;
        const QModelIndex current = m_view->currentIndex();
        if (!current.isValid())
            return false;
        emit m_view->activated(current);
        return true;
    }

private:
    QAbstractItemView* m_view;
};

// Eats the double clicks of the item view it belongs to (see OpenOnClick).
class TNoDoubleClick : public QObject
{
public:
    explicit TNoDoubleClick(QAbstractItemView* View) : QObject(View)
    {
        View->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* Event) override
    {
        return Event->type() == QEvent::MouseButtonDblClick;
    }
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
        if (Index.isValid() && !View->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, View))
            emit View->activated(Index);
    });
}

void CenterOverMainForm(QWidget* Dialog)
{
    Dialog->adjustSize();
    CenterForm(Dialog, MainForm());
}

} // namespace qm
