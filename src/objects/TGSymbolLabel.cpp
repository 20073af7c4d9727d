#include "objects/TGSymbolLabel.h"

#include "document/Cp1252.h"
#include "document/TClassInfo.h"
#include "objects/TGetSymbol.h"
#include "platform/MainForm.h"
#include "platform/Rounding.h"
#include "platform/SafeMath.h"
#include "platform/TextMetrics.h"

#include <algorithm>
#include <QAction>
#include <QMenu>

TGSymbolLabel::TGSymbolLabel(qm::TComponent* AOwner) : TGBaseLabel(AOwner)
{
    Font().SetName(QStringLiteral("WingDings"));
    Font().SetSize(24);
    SetCaption(QStringLiteral("["));
}

const qm::TClassInfo& TGSymbolLabel::StaticClassInfo()
{
    static const qm::TClassInfo info(QStringLiteral("TGSymbolLabel"),
                                     &TGBaseLabel::StaticClassInfo(), {}, {},
                                     qm::CreatorFor<TGSymbolLabel>());
    return info;
}

void TGSymbolLabel::BuildObjectMenu()
{
    TGBaseLabel::BuildObjectMenu();
    QMenu& menu = *ObjectMenu;
    // The font, alignment and rotation commands do not apply to a symbol.
    const QList<QAction*> items = menu.actions();
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        QAction* item = items[i];
        const QString caption = item->text();
        if (item->data().toInt() == 1000 || caption == QLatin1String("Font") ||
            caption == QLatin1String("Alignment") || caption == QLatin1String("Angle")) {
            menu.removeAction(item);
            if (QMenu* sub = item->menu())
                sub->deleteLater();
            else
                item->deleteLater();
        }
    }
    AlignmentItems = {};
    menu.addSeparator();
    MenuCommand(menu.addAction(QStringLiteral("Symbol Selector")), [this]() { EditSymbol(); });
}

QSize TGSymbolLabel::SymbolSize() const
{
    const QFont font = DrawingFont();
    const QString text = DrawnCaption();
    // A font from a file may be of any size: the size drawn stays in range.
    const int w = qm::ClampCoord(qm::Trunc(1.1 * qm::TextWidthOf(font, text)));
    // A height of 37 gives 1.1 * 37 = 40.7, cut to 40.
    const int h = qm::ClampCoord(qm::Trunc(1.1 * qm::TextMetricsOf(font).Height));
    return QSize(std::max(1, w), std::max(1, h));
}

void TGSymbolLabel::BoundsChanged()
{
    // A drag of the handles and the snap back are one change.
    const bool changed = HoldReports([this]() {
        TGBaseLabel::BoundsChanged();
        // This leaves only the held block: the size stays as the base left it, and a change is
        // still reported below.
        if (Loading() || !Panel())
            return;
        const QSize size = SymbolSize();
        // The top left corner stays; only width and height snap.
        if (size.width() != Width() || size.height() != Height())
            FitBounds(Left(), Top(), size.width(), size.height());
        PostReframe();
    });
    if (changed)
        NotifyChanged();
}

void TGSymbolLabel::SetZoom(float Value)
{
    // Compared before the base call, since afterwards the two values would be equal.
    const bool changes = Value != Zoom;
    TGBaseLabel::SetZoom(Value);
    if (changes)
        BoundsChanged();
}

void TGSymbolLabel::ApplyFont(const QFont&, std::optional<qm::TColor>)
{
    // The panel's font is for text; a symbol keeps its own.
}

bool TGSymbolLabel::EditSymbol()
{
    TGetSymbol dialog(qm::MainForm());
    dialog.SetSelectedFont(Font());
    dialog.SetListFace(Font());
    // The grid index is the character's Cp1252 byte less FirstCode. With FirstCode at 32, "[" (91)
    // selects row 59. The unsigned cast keeps bytes from 128 up from turning negative, and an
    // empty caption gives -1, which selects nothing.
    const QByteArray code = qm::ToCp1252(Caption().left(1));
    const int index =
        code.isEmpty() ? -1 : static_cast<unsigned char>(code[0]) - TGetSymbol::FirstCode;
    dialog.SymbolList->SetSelectedIndex(index);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    HoldReports([&]() {
        SetFont(dialog.SelectedFont());
        // Nothing selected (a caption that starts below code 32) keeps the caption.
        const int row = dialog.SymbolList->SelectedIndex();
        if (row >= 0 && row < TGetSymbol::CodeCount)
            SetCaption(qm::FromCp1252(QByteArray(1, char(row + TGetSymbol::FirstCode))));
        NeedsLayout = true;
        // Called directly because a new character or font need not touch the bounds, yet the size
        // has to follow it.
        BoundsChanged();
        Invalidate();
    });
    NotifyChanged();
    return true;
}
