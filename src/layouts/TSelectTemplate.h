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
// fill the slots from the catalogue, preset the three filters from the current
// layout unless it is user-defined or the label is new, fill the list and
// preset the type-ahead text. Later activations change nothing. A damaged
// catalogue is reported once, in the application's error box, after the
// dialog is on the screen, and leaves the list empty; a missing one just
// gives an empty list.
//
// The list is sorted by its text, compared without regard to case; each item
// carries the slot number of its record (TTemplateIndex). "Help" opens topic
// 1048, the help-pointer button and the controls' context menus show the
// "What's this?" texts.

#include "document/TLabelLayout.h"
#include "layouts/TTemplateCatalogue.h"

#include <array>
#include <cstdint>
#include <QDialog>
#include <QMetaType>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TRadioGroup;

namespace qm {
class TDialogButtonBar;
class TWhatsThis;
} // namespace qm

// What each list item carries: the slot of its record, 1 .. 300.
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
    QLineEdit* TypeAhead = nullptr;
    QListWidget* TemplateListBox = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QPlainTextEdit* LabelDesc = nullptr;
    qm::TDialogButtonBar* Panel1 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* Cancelbutton = nullptr;
    QPushButton* Helpbutton = nullptr;
    QPushButton* MouseHelpButton = nullptr;

    // State. Slot n (1 .. 300) is Templates[n - 1]; unfilled slots have an
    // empty LayoutName.
    bool Initializing = true;
    std::array<qm::TLabelLayout, MaxTemplates> Templates;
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
    // The reader's message when the catalogue could not be read, else empty.
    QString CatalogueError() const { return m_catalogueError; }

    qm::TWhatsThis& WhatsThis();
    // The slot of the selected list item, 0 when none is selected.
    int SelectedSlot() const;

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
    void TemplateListBoxClick();
    void TemplateListBoxDblClick();
    void OKButtonClick();
    void CancelbuttonClick();

    // Floating-point values as the description writes them: the shortest
    // general form with up to 15 significant digits ("1", "2.625", "0.5").
    static QString DescriptionNumber(double Value);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    void selectRow(int Row);

    QString m_catalogueFile;
    QString m_catalogueError;
    bool m_shown = false;
};
