#pragma once
// TSelectTemplate: the "Select Template" dialog. It reads the template
// catalogue once, when it is first shown, lets the user narrow the stocks
// down by product category, printer type and region, find one by typing
// its number, read its measurements, and hands the chosen stock back as a
// TLabelLayout.
//
// The caller presets it from the document's current layout
// (SetCurrentLayout, or the four Current fields) and ForNewLabel, shows it
// modally and reads ChosenLayout after OK:
//
//     TSelectTemplate dialog(mainWindow);
//     dialog.SetCurrentLayout(CurrentLayout);
//     dialog.ForNewLabel = true;
//     if (dialog.exec() == QDialog::Accepted)
//         CurrentLayout = qm::DocumentPrecision(dialog.ChosenLayout);
//
// The first show does what the form's first activation does (FormActivate):
// fill the slots from the catalogue and, after it, the user's own stocks
// (TUserStocks), read the makers beside the catalogue, preset the three
// filters and the maker from the current layout unless it is user-defined or
// the label is new, fill the list and preset the type-ahead text. Later
// activations change nothing. A damaged catalogue is reported once, in the
// application's error box, after the dialog is on the screen, and leaves
// the catalogue's slots empty; a missing one just gives no catalogue stocks.
// A damaged file of the user's stocks is reported in the same way and lists
// none of them; the catalogue works as ever.
//
// Each slot's maker and stock text are found once, when the slots are
// filled (TTemplateCatalogue::SplitName; the user's stocks have the maker
// "My stocks"), and the slots are sorted once by the texts the list shows,
// so that filtering walks the slots in list order and sorts nothing. With
// one maker chosen the list shows the stock text; with "All" it shows the
// stock text followed by its maker, so a typed number finds the stock of
// any maker. The user's stocks carry no product or printer type, and pass
// those two filters. "Delete Stock" (or the Delete key in the list) deletes
// the selected stock of the user's own.
//
// The list is sorted by its text, compared without regard to case; each item
// carries the slot number of its record (TTemplateIndex). "Help" opens topic
// 1048, the help-pointer button and the controls' context menus show the
// "What's this?" texts.
//
// Changing a label's layout, the dialog opens with the current stock itself
// selected (found by its name among the listed stocks, the one with the
// document's measurements first) and scrolled into the middle of the list;
// the type-ahead only finds a stock when the current one is not listed.
// Beside the description, SheetPicture draws the selected stock's sheet to
// scale. The type-ahead's text is selected when the dialog opens and
// whenever the user brings the focus to it (Tab or a click), so
// typing a number replaces it; coming back from another window keeps the
// cursor where it was.

#include "document/TLabelLayout.h"
#include "layouts/TTemplateCatalogue.h"

#include <cstdint>
#include <QDialog>
#include <QMetaType>
#include <QStringList>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TRadioGroup;
class TSheetPicture;

namespace qm {
class TDialogButtonBar;
class TWhatsThis;
} // namespace qm

// What each list item carries: the slot of its record, from 1.
struct TTemplateIndex
{
    std::int32_t Index = 0;
};
Q_DECLARE_METATYPE(TTemplateIndex)

class TSelectTemplate : public QDialog
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 1048;
    static constexpr int MaxTemplates = qm::TTemplateCatalogue::MaxRecords;

    explicit TSelectTemplate(QWidget* parent = nullptr);
    ~TSelectTemplate() override;

    // Controls.
    TRadioGroup* rProductType = nullptr;
    TRadioGroup* rPrintertype = nullptr;
    TRadioGroup* rRegion = nullptr;
    QLabel* MakerLabel = nullptr;
    QComboBox* MakerBox = nullptr;
    QLineEdit* TypeAhead = nullptr;
    QListWidget* TemplateListBox = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QPlainTextEdit* LabelDesc = nullptr;
    TSheetPicture* SheetPicture = nullptr;
    qm::TDialogButtonBar* Panel1 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* Cancelbutton = nullptr;
    QPushButton* Helpbutton = nullptr;
    QPushButton* MouseHelpButton = nullptr;
    QPushButton* DeleteStockButton = nullptr;

    // State. Slot n is Templates[n - 1]: the catalogue's records (at most
    // MaxTemplates), then the user's own stocks; a slot with an empty
    // LayoutName (a deleted stock) is not listed.
    bool Initializing = true;
    std::vector<qm::TLabelLayout> Templates;
    // The makers beside the catalogue (none for a catalogue without them).
    QStringList Makers;
    qm::TLabelLayout ChosenLayout;
    QString CurrentName;
    QString CurrentPrinterType;
    QString CurrentProductType;
    QString CurrentPaperCode;
    bool ForNewLabel = false;

    // The four Current fields from the document's layout.
    void SetCurrentLayout(const qm::TLabelLayout& Layout);

    // The catalogue read at the first show; TTemplateCatalogue's default
    // file in the application directory unless set before.
    QString CatalogueFileName() const;
    void SetCatalogueFileName(const QString& FileName);
    // The reader's message when the catalogue (or the makers file beside
    // it) could not be read, else empty.
    QString CatalogueError() const { return m_catalogueError; }
    // The message shown when the user's stocks could not be read, else empty.
    QString UserStocksError() const { return m_userStocksError; }

    qm::TWhatsThis& WhatsThis();
    // The slot of the selected list item, 0 when none is selected.
    int SelectedSlot() const;
    // Whether a slot holds one of the user's own stocks.
    bool OwnStock(int Slot) const;
    // The maker and stock text of a slot (filled at the first show).
    QString MakerOf(int Slot) const;

    // Handlers.
    void FormCreate();
    void FormActivate();
    void FillArray(const QString& FileName);
    void FilterTemplates();
    void ShowDescript();
    void TypeAheadChange();
    void rProductTypeClick();
    void rPrintertypeClick();
    void rRegionClick();
    void MakerBoxChange();
    void TemplateListBoxClick();
    void TemplateListBoxDblClick();
    void OKButtonClick();
    void CancelbuttonClick();
    void DeleteStockButtonClick();

    // Floating-point values as the description writes them: the shortest
    // general form with up to 15 significant digits ("1", "2.625", "0.5").
    static QString DescriptionNumber(double Value);
    // A length in the description: "2.625 in", and for metric stock also
    // the millimetres to a tenth ("8.2677 in (210 mm)", "1.5 in (38.1 mm)").
    static QString DescriptionLength(double Inches, bool Metric);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // What the list needs of a slot, found once when the slots are filled.
    struct TSlotFacts
    {
        QString Maker;
        QString Stock;     // the listed text under one maker
        QString WithMaker; // the listed text under "All"
        QString Product;   // upper-cased
        QString Printer;   // upper-cased
        bool Own = false;
    };

    void buildForm();
    void selectRow(int Row);
    // The row of the current layout's own stock, -1 when it is not listed.
    int currentLayoutRow() const;
    void readUserStocks();
    void gatherSlotFacts();
    void fillMakerBox();
    void updateDeleteButton();

    // The document's layout as SetCurrentLayout gave it.
    qm::TLabelLayout m_currentLayout;
    bool m_hasCurrentLayout = false;
    QString m_catalogueFile;
    QString m_catalogueError;
    QString m_userStocksError;
    bool m_shown = false;
    std::vector<TSlotFacts> m_facts;
    // The slots in the order of their two listed texts.
    std::vector<int> m_byStock;
    std::vector<int> m_byStockWithMaker;
};
