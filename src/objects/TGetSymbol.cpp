#include "objects/TGetSymbol.h"

#include "document/Cp1252.h"
#include "objects/TGBaseLabel.h"
#include "platform/Rounding.h"
#include "platform/Screen.h"
#include "platform/SymbolFonts.h"
#include "platform/TColorDrop.h"
#include "platform/TDialogButtonBar.h"
#include "platform/WindowPlacement.h"

#include <algorithm>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// The grid's font is 27 pixels high at 96 pixels per inch, scaled with the screen.
constexpr int kGridFontPixelsAt96 = 27;
constexpr int kDialogWidth = 600;
constexpr int kGridHeight = 330;

// Draws one character centred in its cell, or the empty box of a missing glyph.
class TSymbolDelegate : public QStyledItemDelegate
{
public:
    // The grid is also the parent and so deletes the delegate, which keeps m_grid valid for the
    // delegate's whole life.
    explicit TSymbolDelegate(TSymbolGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const int code = index.data(Qt::UserRole).toInt();
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->fillRect(option.rect,
                          selected ? option.palette.highlight() : option.palette.base());
        const QColor ink = selected ? option.palette.highlightedText().color()
                                    : qm::ColorToQColor(m_grid->GridFont().Color());
        if (m_grid->HasGlyph(code)) {
            painter->setFont(qm::DrawingFace(m_grid->font()));
            painter->setPen(ink);
            painter->drawText(option.rect, Qt::AlignCenter, m_grid->ItemText(code));
        } else {
            const QFontMetrics fm(m_grid->font());
            const int h = std::min(option.rect.height() - 6, fm.ascent());
            const int w = std::max(4, h * 3 / 5);
            const QRect box(option.rect.center().x() - w / 2, option.rect.center().y() - h / 2, w,
                            h);
            painter->setPen(ink);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(box);
        }
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return m_grid->gridSize();
    }

private:
    TSymbolGrid* m_grid;
};

} // namespace

// --- The grid -------------------------------------------------------------------

TSymbolGrid::TSymbolGrid(QWidget* parent) : QListWidget(parent)
{
    // Codes run down a column and continue at the top of the next, so what does not fit lies
    // sideways; hence only the horizontal scroll bar can appear.
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new TSymbolDelegate(this));
    // Row and code differ by FirstCode for good, as nothing here sorts or removes items. Openers
    // rely on that to convert between the two.
    for (int i = 0; i < TGetSymbol::CodeCount; ++i) {
        auto* item = new QListWidgetItem(this);
        item->setData(Qt::UserRole, i + TGetSymbol::FirstCode);
    }
    m_font.SetColor(qm::clBlack);
    // At 192 pixels per inch this is 27 * 192 / 96 = 54, stored as -54.
    m_font.SetHeight(-qm::MulDiv(kGridFontPixelsAt96, qm::Screen().PixelsPerInch(), 96));
    // Assigns m_font to itself; the call is made to hand the font to the widget, whose font()
    // painting and glyph tests use.
    SetGridFont(m_font);
}

void TSymbolGrid::SetColumns(int Value)
{
    // UpdateGrid divides by this, so it must not be 0.
    m_columns = std::max(1, Value);
    UpdateGrid();
}

void TSymbolGrid::SetGridFont(const qm::TFont& Value)
{
    m_font = Value;
    setFont(m_font.ToQFont());
    // The items' data has not changed, so the view is told to draw them in the new font.
    viewport()->update();
}

int TSymbolGrid::SelectedIndex() const
{
    // Reads the selection and not the current row, because clearSelection leaves the current row
    // in place.
    const QList<QListWidgetItem*> items = selectedItems();
    return items.isEmpty() ? -1 : row(items.first());
}

void TSymbolGrid::SetSelectedIndex(int Index)
{
    // An index outside the list, such as -1 for an empty caption, means no selection.
    if (Index < 0 || Index >= count()) {
        clearSelection();
        return;
    }
    setCurrentRow(Index);
    item(Index)->setSelected(true);
    scrollToItem(item(Index));
}

QString TSymbolGrid::ItemText(int Code) const
{
    // The code is read as one Cp1252 byte, then converted for the font in use. Painting and
    // HasGlyph both call this, so the character tested is the character drawn.
    return TGBaseLabel::TextForFont(font(), qm::FromCp1252(QByteArray(1, char(Code))));
}

bool TSymbolGrid::HasGlyph(int Code) const
{
    const QList<uint> text = ItemText(Code).toUcs4();
    return !text.isEmpty() && QFontMetrics(qm::DrawingFace(font())).inFontUcs4(text.first());
}

void TSymbolGrid::resizeEvent(QResizeEvent* event)
{
    // The base goes first, so that the viewport width read by UpdateGrid is the new one.
    QListWidget::resizeEvent(event);
    UpdateGrid();
}

// The cell width is cut to whole pixels so that all columns fit: a viewport of 598 pixels with 8
// columns gives 598 / 8 = 74. The floor of 1 covers a viewport narrower than its columns.
void TSymbolGrid::UpdateGrid()
{
    // The columns share the width; the rows are as many as fit the height.
    setGridSize(QSize(std::max(1, viewport()->width() / m_columns), ItemHeight));
    // Lays the cells out now, so that FormActivate, which scrolls right after setting the columns,
    // finds them in their new places.
    doItemsLayout();
}

// --- The dialog -----------------------------------------------------------------

TGetSymbol::TGetSymbol(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GetSymbol"));
    setWindowTitle(QStringLiteral("Symbol Selector"));
    setModal(true);

    FontButton = new QPushButton(this);
    FontButton->setObjectName(QStringLiteral("FontButton"));
    FontButton->setMinimumWidth(360);
    FontLabel = new QLabel(QStringLiteral("&Font"), this);
    FontLabel->setObjectName(QStringLiteral("FontLabel"));
    // The ampersand makes Alt+F a shortcut, and the buddy sends it to the button.
    FontLabel->setBuddy(FontButton);
    SelectedChar = new QLabel(this);
    SelectedChar->setObjectName(QStringLiteral("SelectedChar"));
    SelectedChar->hide();
    SymbolList = new TSymbolGrid(this);
    SymbolList->setObjectName(QStringLiteral("SymbolList"));
    SymbolList->setFixedHeight(kGridHeight);

    ButtonBar = new qm::TDialogButtonBar(this, HelpContext);
    ButtonBar->SetButtonTexts(QStringLiteral("Click to accept and return to the previous screen"),
                              QStringLiteral("Click to cancel and return to the previous screen"),
                              QStringLiteral("Click to bring up Windows Help for the program"));
    qm::TWhatsThis& help = ButtonBar->WhatsThis();
    help.Add(SymbolList, QStringLiteral("Select the symbol from this list"));
    help.Add(FontButton,
             QStringLiteral("Click here to change the font from which the symbol is selected"));
    connect(FontButton, &QPushButton::clicked, this, &TGetSymbol::FontButtonClick);
    connect(ButtonBar->OKButton, &QPushButton::clicked, this, &TGetSymbol::OKButtonClick);
    connect(ButtonBar->Cancelbutton, &QPushButton::clicked, this, &TGetSymbol::CancelbuttonClick);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(8, 6, 8, 6);
    top->addWidget(FontLabel);
    top->addWidget(FontButton, 1);
    top->addWidget(SelectedChar);
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->setSpacing(0);
    all->addLayout(top);
    all->addWidget(SymbolList);
    all->addWidget(ButtonBar);

    // The grid takes the keys: the arrows choose a character, Enter takes it.
    SymbolList->setFocus();
    // The width is fixed and the height follows from the layout, so this comes after the layout is
    // filled.
    setFixedSize(kDialogWidth, sizeHint().height());
    // This dialog opens in the middle of the screen, not over the main window.
    qm::CenterForm(this, nullptr);
}

TGetSymbol::~TGetSymbol() = default;

// Larger type gets fewer columns: 20 points gives 10, 21 gives 8. Sizes below 6 or above 72 fall
// through to a single column.
int TGetSymbol::ColumnsForSize(int Points)
{
    if (Points >= 6 && Points <= 10)
        return 14;
    if (Points >= 11 && Points <= 20)
        return 10;
    if (Points >= 21 && Points <= 30)
        return 8;
    if (Points >= 31 && Points <= 40)
        return 6;
    if (Points >= 41 && Points <= 50)
        return 4;
    if (Points >= 51 && Points <= 60)
        return 3;
    if (Points >= 61 && Points <= 72)
        return 2;
    return 1;
}

void TGetSymbol::SetSelectedFont(const qm::TFont& Value)
{
    m_selectedFont = Value;
    SelectedChar->setFont(m_selectedFont.ToQFont());
}

void TGetSymbol::SetListFace(const qm::TFont& Font)
{
    // Works on a copy of the grid's font, so its height and colour stay and a large symbol does
    // not outgrow the cells.
    qm::TFont grid = SymbolList->GridFont();
    grid.SetName(Font.Name());
    grid.SetStyle(Font.Style());
    SymbolList->SetGridFont(grid);
}

void TGetSymbol::showEvent(QShowEvent* event)
{
    // The columns and the scroll position wait for the show, because the opener sets the font and
    // the index only after construction.
    QDialog::showEvent(event);
    FormActivate();
}

void TGetSymbol::FormActivate()
{
    // The size is that of the grid's font, not of the selected one. At 27 pixels for 96 per inch
    // it is about 20 points (27 * 72 / 96), which gives 10 columns.
    SymbolList->SetColumns(ColumnsForSize(SymbolList->GridFont().Size()));
    SetFontButtonCaption();
    // New columns move the cells, so the selected one may have left the view.
    if (SymbolList->SelectedIndex() >= 0)
        SymbolList->scrollToItem(SymbolList->item(SymbolList->SelectedIndex()));
}

void TGetSymbol::SetFontButtonCaption()
{
    const qm::TFont& f = SymbolList->GridFont();
    QString caption =
        f.Name() + QStringLiteral(", ") + QString::number(f.Size()) + QStringLiteral("pt ");
    if (f.Style().Contains(qm::TFontStyle::fsItalic))
        caption += QStringLiteral("Italic ");
    else if (f.Style().Contains(qm::TFontStyle::fsBold))
        caption += QStringLiteral("Bold ");
    FontButton->setText(caption);
}

void TGetSymbol::FontButtonClick()
{
    // The dialog works in points and lists faces by the name they resolve
    // to ("WingDings" is listed as "Wingdings").
    const qm::TFontStyles style = m_selectedFont.Style();
    QFont shown(QFontInfo(m_selectedFont.ToQFont()).family());
    shown.setPointSize(std::max(1, m_selectedFont.Size()));
    shown.setBold(style.Contains(qm::TFontStyle::fsBold));
    shown.setItalic(style.Contains(qm::TFontStyle::fsItalic));
    shown.setUnderline(style.Contains(qm::TFontStyle::fsUnderline));
    shown.setStrikeOut(style.Contains(qm::TFontStyle::fsStrikeOut));
    QFontDialog dialog(shown, this);
    dialog.setObjectName(QStringLiteral("FontDialog"));
    dialog.setOption(QFontDialog::DontUseNativeDialog, true);
    dialog.setOption(QFontDialog::ScalableFonts, true);
    qm::TColorDrop* color = qm::TColorDrop::AddToFontDialog(dialog, m_selectedFont.Color());
    FontDialog = &dialog;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    FontDialog = nullptr;
    if (accepted) {
        QFont picked = dialog.selectedFont();
        // Bold and italic are kept as flags; a style name would override them.
        const bool bold = picked.bold();
        const bool italic = picked.italic();
        picked.setStyleName(QString());
        picked.setBold(bold);
        picked.setItalic(italic);
        qm::TFont chosen(m_selectedFont);
        chosen.Assign(picked);
        // The face left as it was keeps the name it had.
        if (picked.family() == shown.family())
            chosen.SetName(m_selectedFont.Name());
        chosen.SetColor(color->Color());
        SetSelectedFont(chosen);
        qm::TFont grid = SymbolList->GridFont();
        grid.SetName(chosen.Name());
        grid.SetColor(chosen.Color());
        grid.SetStyle(chosen.Style());
        SymbolList->SetGridFont(grid);
    }
    SetFontButtonCaption();
}

void TGetSymbol::OKButtonClick()
{
    // Nothing is stored here: the opener reads the selected font and row while the dialog still
    // exists.
    accept();
}

void TGetSymbol::CancelbuttonClick()
{
    // A font picked before Cancel stays in this dialog only; EditSymbol returns without reading
    // it.
    reject();
}
