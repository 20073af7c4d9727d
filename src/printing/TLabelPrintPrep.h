#pragma once
// TLabelPrintPrep: the print dialog ("Labels Print"). The print command hands
// it the layout (SetLayout), the fine-tuning and a copy of the design, read
// into the hidden design panel LabelPanel; the user picks the printer, the
// number of labels and, on the small picture of the sheet (PaintBox1, one
// fifth of 96 pixels per inch), the positions that receive labels. Print and
// Preview start a run (DoPrint) through the status window TLabelPrinter; a
// preview run that was not cancelled is then shown in TPreviewForm. The
// dialog stays open between runs, keeping the selection, the count and the
// printer, and closes with its "&Cancel" button.
//
// The position tables (LabelRects, Selected) hold one entry per position of
// the layout, index column + row x NumberAcross. A position whose label runs
// past the sheet's edge is never selected (it would not print): the picture
// shows it hatched and a click leaves it alone. The sheet picture is
// computed once, when the dialog is first shown, together with the page
// panel's size and the count of one full sheet; later activations (after a
// run, a message box) change nothing.
//
// The printer list ends with "PDF file…": Print then asks for a file name
// (in the folder of the last export, an existing file only replaced when
// the user says so) and writes the same run as paper would get into it,
// with the page of the stock's sheet and without the printer fine-tuning
// unless "Printer fine-tuning in PDF" asks for it. The print options
// (outlines, crop marks, mirror) apply to every run, the preview included,
// and are kept in the preferences file whenever one is changed.
//
// A data file (SetDataFile, or "Merge Data…" here) makes every run a merged
// one: a label for each record, each record on "Copies of each record" labels
// in a row, so the count follows from the records and is not typed. Before a
// merged run the file is read afresh and the design's fields are checked
// against its columns: fields without a column are listed in one question,
// Yes printing them empty, No stopping before anything is printed. The
// caller reads the data file back after the dialog (the user may have
// chosen another one here).
//
// The hidden panel never takes the design clipboard with it: it is told not
// to remove the clipboard and spare files, which are the main window's too.

#include "document/TFineTuning.h"
#include "document/TLabelLayout.h"
#include "document/TSheetFields.h"
#include "platform/Canvas.h"
#include "printing/PrintOptions.h"

#include <memory>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QFrame;
class QLabel;
class QPainter;
class QPushButton;
class QSpinBox;
class TGQuillmarkPanel;
class TLabelPrinter;
class TPreviewForm;

namespace qm {
class TCsvReader;
class TComponent;
class TWhatsThis;
} // namespace qm

class TLabelPrintPrep : public QDialog, public qm::TSheetFields
{
    Q_OBJECT
public:
    static constexpr double PictureScale = 19.2; // 0.2 x 96 pixels per inch
    static constexpr int SheetCorner = 10;       // the sheet's corner in PaintBox1
    static const QColor SelectedColor;           // 8421631: red 255, green 128, blue 128

    explicit TLabelPrintPrep(QWidget* parent = nullptr);
    ~TLabelPrintPrep() override;

    // Fields preset by the print command.
    bool ToPrinter = false;
    // (The sheet's lengths, counts and paper code: TSheetFields.)
    double CentreGapAcross = 0;
    double CentreGapDown = 0;
    std::vector<qm::TRect> LabelRects;
    std::vector<bool> Selected;
    qm::TFineTuning FineTuning;
    // The preferences file that keeps the preview window's placement, the
    // print options and the export folder.
    QString PreferencesFile;
    // The stock's label shape code, for the outlines.
    QString LabelShape;
    // The name a PDF export proposes (the design's name with ".pdf").
    QString PdfFileName = QStringLiteral("Labels.pdf");
    // A merged run, when MergeData is set (not owned): the print and preview
    // runs print one label per record, MergeRecords records (as counted by
    // TCsvReader::CountRecords), each MergeCopies times in a row, at the
    // selected positions; the count is then MergedLabelCount of them (a
    // preview at most MaxMergedPreviewLabels) instead of the count field's. A
    // data source that fails during the run makes the run fail with its
    // message. With a data file (SetDataFile) each run sets them itself from
    // the file read afresh.
    qm::TCsvReader* MergeData = nullptr;
    qint64 MergeRecords = 0;
    int MergeCopies = 1;
    // The caption of the printer list's last entry.
    static const QString PdfChoiceText;

    // The fields above from a layout; the tables sized to it, every position
    // selected, and the hidden panel sized to the label.
    void SetLayout(const qm::TLabelLayout& Layout);
    // The fields and the label shape as a layout again (for the run).
    qm::TLabelLayout Layout() const;

    // Components.
    QFrame* PagePanel = nullptr;
    QLabel* PageLabel = nullptr;
    QWidget* PaintBox1 = nullptr;
    QFrame* PageBottomPanel = nullptr;
    QPushButton* SelectAll = nullptr;
    QPushButton* Selectnone = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* PrinterCombo = nullptr;
    QLabel* Label1 = nullptr;
    QSpinBox* sNumberOfLabelsToPrint = nullptr;
    QLabel* LabelsPerPageCaption = nullptr;
    QGroupBox* MergeBox = nullptr;
    QLabel* MergeCaption = nullptr;
    QPushButton* MergeDataButton = nullptr;
    QLabel* CopiesLabel = nullptr;
    QSpinBox* sCopies = nullptr;
    QGroupBox* OptionsBox = nullptr;
    QCheckBox* OutlinesCheck = nullptr;
    QCheckBox* CropMarksCheck = nullptr;
    QCheckBox* MirrorCheck = nullptr;
    QCheckBox* FineTuningInPdfCheck = nullptr;
    QPushButton* PrintNow = nullptr;
    QPushButton* Previewbutton = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* Helpbutton = nullptr;
    QPushButton* MouseHelpButton = nullptr;
    QWidget* Panel3 = nullptr;              // hidden
    TGQuillmarkPanel* LabelPanel = nullptr; // in Panel3; the design a run prints
    qm::TComponent* LabelOwner() const { return m_components.get(); }
    qm::TWhatsThis* WhatsThis() const { return m_whatsThis.get(); }

    // The status window of the run going on, and the preview shown, if any.
    TLabelPrinter* StatusWindow() const;
    TPreviewForm* PreviewWindow() const;

    // The print options as the check boxes show them; setting them ticks
    // the boxes (the preferences are written only when the user ticks one).
    qm::TPrintOptions Options() const;
    void SetOptions(const qm::TPrintOptions& Options);
    // Whether "PDF file…" is the chosen destination; choosing it.
    bool PdfChosen() const;
    void ChoosePdfFile();
    // The file the last PDF export went to (empty before one).
    QString ExportedPdf() const { return m_exportedPdf; }

    // The number of labels of a run: the count's text as an integer, 1 when
    // it is not a number, kept within 1..9999.
    int NumberOfLabels() const;

    // The data file of merged runs (absolute; empty: none, the design prints
    // as it is), its records and columns read now; a file that cannot be
    // read is said on the dialog and stops a run with its message.
    void SetDataFile(const QString& FileName);
    const QString& DataFile() const { return m_dataFile; }
    // The records of the data file as last read (0 without one).
    qint64 DataRecords() const { return m_mergeRecords; }
    // Copies of each record, 1..9999.
    int Copies() const;
    // The preview shows at most this many labels of a merged run (its
    // pages are kept in memory); a print run has the tool's limit.
    static constexpr int MaxMergedPreviewLabels = 9999;

    // Handlers and methods.
    void FormCreate();
    void FormActivate();
    void FormMouseDown(Qt::MouseButton Button, int X, int Y);
    void PaintBox1Paint(QPainter& Canvas);
    void PaintBox1MouseDown(Qt::MouseButton Button, int X, int Y);
    void SelectAllClick();
    void SelectnoneClick();
    void PrinterComboClick(int Index);
    void OptionsClick();
    void MergeDataButtonClick();
    void CopiesChange();
    void PrintNowClick();
    void PreviewbuttonClick();
    void OKbuttonClick();
    void HelpbuttonClick();
    void MouseHelpButtonClick();
    void FillLabelRect(QPainter& Canvas, const qm::TRect& Rect, bool IsSelected);
    void DetermineRectangles();
    bool AnyChecked() const;
    void DoPrint();

    // A length in inches on the sheet picture: Trunc(v x 19.2), kept finite.
    static int PicturePixels(double Inches);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void registerWhatsThis();
    // Places the controls beside the page panel, growing the dialog when the
    // panel needs more room.
    void arrangeControls();
    int PositionCount() const;
    // Whether position i's label lies on the sheet; unselects those that do not.
    bool OnSheet(std::size_t i) const;
    void DeselectOffSheet();
    // Asks for the PDF file to write; empty when the user cancels.
    QString AskPdfFile();
    // The count, copies and caption for the data file.
    void updateMergeControls();
    // For a merged run: opens Reader on the data file and checks the
    // design's fields against its columns, asking whether to go on when some
    // have none; false when the run must not start (said already).
    bool PrepareMergedRun(qm::TCsvReader& Reader, qint64& Records);
    // Runs a button's command under the general error handling.
    void RunCommand(void (TLabelPrintPrep::*Command)());

    std::unique_ptr<qm::TComponent> m_components; // owns the objects of LabelPanel
    std::unique_ptr<qm::TWhatsThis> m_whatsThis;
    QPointer<TLabelPrinter> m_statusWindow;
    QPointer<TPreviewForm> m_previewWindow;
    bool m_activated = false;
    QString m_exportedPdf;
    QString m_dataFile;
    qint64 m_mergeRecords = 0;
    QString m_mergeProblem; // why the data file cannot be read, if it cannot
};
