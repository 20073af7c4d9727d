#pragma once
// TMergeDataDialog: the "Merge Data" dialog, opened from the main window's
// File menu and from the print dialog. The user types or browses for the
// CSV file whose records the labels take their fields from; the dialog reads
// it as a print run would and shows what it found: the number of records and
// columns and any damaged rows in MessageLabel, the column names and the
// first records in RecordTable, or the reader's message, in red, for a file
// that cannot be used. "Clear" empties it (no data file: the labels print as
// designed).
//
// The caller presets the file (SetDataFile) and reads it back after OK
// (DataFile: an absolute path, or empty for none). OK takes the file named in
// DataFileEdit, read afresh if it is not the one shown; a file that cannot be
// used keeps the dialog open with its message. Cancel leaves the caller's
// choice as it was.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qm {
class TDialogButtonBar;
}

class TMergeDataDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 1095;
    // The records the table shows at most.
    static constexpr int PreviewRecords = 10;
    // A longer cell is shown cut short in the table.
    static constexpr int PreviewCellCharacters = 200;

    explicit TMergeDataDialog(QWidget* parent = nullptr);
    ~TMergeDataDialog() override;

    void SetDataFile(const QString& FileName);
    QString DataFile() const { return m_dataFile; }

    // The number of records of the file shown (0 when none is shown).
    qint64 RecordCount() const { return m_records; }
    // Whether the file shown can be used.
    bool FileUsable() const { return m_usable; }

    QLabel* DataFileLabel = nullptr;
    QLineEdit* DataFileEdit = nullptr;
    QPushButton* BrowseButton = nullptr;
    QPushButton* ClearButton = nullptr;
    QLabel* MessageLabel = nullptr;
    QLabel* RecordsLabel = nullptr;
    QTableWidget* RecordTable = nullptr;
    qm::TDialogButtonBar* ButtonBar = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* Cancelbutton = nullptr;

    // Handlers.
    void BrowseButtonClick();
    void ClearButtonClick();
    void DataFileEditDone();
    void OKButtonClick();
    void CancelbuttonClick();

    // The file dialog of Browse while it is open (tests answer it).
    QDialog* FileDialog() const { return m_fileDialog; }

private:
    void buildWindow();
    // Reads FileName and shows what it holds; an empty name shows nothing.
    void ShowFile(const QString& FileName);
    void ShowMessage(const QString& Text, bool IsError);

    QString m_dataFile; // the caller's choice, until OK
    QString m_shown;    // the file the table shows (absolute), empty for none
    qint64 m_records = 0;
    bool m_usable = false;
    QDialog* m_fileDialog = nullptr;
};
