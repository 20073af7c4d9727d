#include "printing/TMergeDataDialog.h"

#include "document/TMergeRecord.h"
#include "platform/Directories.h"
#include "platform/TDialogButtonBar.h"
#include "platform/WhatsThis.h"
#include "printing/TCsvReader.h"

#include <algorithm>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <vector>

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 392;
const QColor kErrorColour(160, 0, 0);

// What the dialog shows of a data file.
struct TSummary
{
    QStringList Columns;
    std::vector<QStringList> Records; // the first ones
    qint64 Count = 0;
    QString Notes; // damaged rows and the like, for a usable file
    QString Error; // why the file cannot be used
};

// The whole file is read once for the count and the damaged rows, then the
// first records again for the table.
TSummary ReadSummary(const QString& FileName, int Records)
{
    TSummary s;
    qm::TCsvReader reader;
    const qint64 count = reader.Open(FileName) ? reader.CountRecords() : -1;
    if (count < 0) {
        s.Error = reader.Error();
        return s;
    }
    s.Columns = reader.Columns().Names();
    s.Count = count;
    s.Notes = reader.UnevenRowsMessage();
    qm::TMergeRecord record;
    while (int(s.Records.size()) < Records && reader.Next(record))
        s.Records.push_back(record.Values());
    if (reader.Failed())
        s.Error = reader.Error();
    return s;
}

// A cell as the table shows it: cut short when long, line breaks kept.
QString CellText(const QString& Cell)
{
    if (Cell.size() <= TMergeDataDialog::PreviewCellCharacters)
        return Cell;
    return Cell.left(TMergeDataDialog::PreviewCellCharacters) + QChar(0x2026);
}

} // namespace

TMergeDataDialog::TMergeDataDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MergeDataDialog"));
    setWindowTitle(QStringLiteral("Merge Data"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    buildWindow();
}

TMergeDataDialog::~TMergeDataDialog() = default;

void TMergeDataDialog::buildWindow()
{
    setFont(qm::FormFont());
    setFixedSize(kWidth, kHeight);

    DataFileLabel = new QLabel(QStringLiteral("&Data file:"), this);
    DataFileLabel->setObjectName(QStringLiteral("DataFileLabel"));
    DataFileLabel->setGeometry(12, 14, 64, 20);
    DataFileEdit = new QLineEdit(this);
    DataFileEdit->setObjectName(QStringLiteral("DataFileEdit"));
    DataFileEdit->setGeometry(78, 12, 262, 24);
    DataFileLabel->setBuddy(DataFileEdit);
    connect(DataFileEdit, &QLineEdit::editingFinished, this, &TMergeDataDialog::DataFileEditDone);

    BrowseButton = new QPushButton(QStringLiteral("&Browse\u2026"), this);
    BrowseButton->setObjectName(QStringLiteral("BrowseButton"));
    BrowseButton->setGeometry(348, 11, 86, 26);
    BrowseButton->setAutoDefault(false);
    connect(BrowseButton, &QPushButton::clicked, this, &TMergeDataDialog::BrowseButtonClick);
    ClearButton = new QPushButton(QStringLiteral("C&lear"), this);
    ClearButton->setObjectName(QStringLiteral("ClearButton"));
    ClearButton->setGeometry(442, 11, 86, 26);
    ClearButton->setAutoDefault(false);
    connect(ClearButton, &QPushButton::clicked, this, &TMergeDataDialog::ClearButtonClick);

    MessageLabel = new QLabel(this);
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    MessageLabel->setGeometry(12, 44, kWidth - 24, 44);
    MessageLabel->setWordWrap(true);
    MessageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    MessageLabel->setTextFormat(Qt::PlainText);
    MessageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    RecordsLabel = new QLabel(QStringLiteral("&Columns and first records:"), this);
    RecordsLabel->setObjectName(QStringLiteral("RecordsLabel"));
    RecordsLabel->setGeometry(12, 92, kWidth - 24, 18);
    RecordTable = new QTableWidget(this);
    RecordTable->setObjectName(QStringLiteral("RecordTable"));
    RecordTable->setGeometry(12, 112, kWidth - 24, kHeight - 48 - 12 - 112);
    RecordTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RecordTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    RecordTable->setSelectionMode(QAbstractItemView::SingleSelection);
    RecordTable->setWordWrap(false);
    RecordTable->setTabKeyNavigation(false); // Tab leaves the table
    RecordTable->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    RecordTable->verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    RecordsLabel->setBuddy(RecordTable);

    ButtonBar = new qm::TDialogButtonBar(this, HelpContext);
    ButtonBar->setGeometry(0, kHeight - 48, kWidth, 48);
    OKButton = ButtonBar->OKButton;
    Cancelbutton = ButtonBar->Cancelbutton;
    connect(OKButton, &QPushButton::clicked, this, &TMergeDataDialog::OKButtonClick);
    connect(Cancelbutton, &QPushButton::clicked, this, &TMergeDataDialog::CancelbuttonClick);

    ButtonBar->SetButtonTexts(
        QStringLiteral("Click to merge the labels with this data file (or, when it is empty, "
                       "to print them as designed) and return to the previous screen"),
        QStringLiteral("Click to keep the data file as it was and return to the previous screen"),
        QStringLiteral("Click to bring up help on merging data"));
    qm::TWhatsThis& help = ButtonBar->WhatsThis();
    const QString file = QStringLiteral(
        "The CSV file whose records the labels are merged with: its first line names the "
        "columns, each further line is one record. Type its name, or press Browse.");
    help.Add(DataFileEdit, file);
    help.Add(DataFileLabel, file);
    help.Add(BrowseButton, QStringLiteral("Click to find the data file on disk"));
    help.Add(ClearButton,
             QStringLiteral("Click to merge no data file: the labels print as designed"));
    help.Add(MessageLabel,
             QStringLiteral("How many records the data file holds, or why it cannot be used"));
    const QString table = QStringLiteral(
        "The columns of the data file and its first records, as the labels get them. A field "
        "such as {{Name}} on the label takes the column of that name.");
    help.Add(RecordTable, table);
    help.Add(RecordsLabel, table);
}

void TMergeDataDialog::SetDataFile(const QString& FileName)
{
    m_dataFile = FileName;
    DataFileEdit->setText(FileName);
    ShowFile(FileName);
}

void TMergeDataDialog::ShowMessage(const QString& Text, bool IsError)
{
    QPalette p = palette();
    if (IsError)
        p.setColor(QPalette::WindowText, kErrorColour);
    MessageLabel->setPalette(p);
    MessageLabel->setText(Text);
}

void TMergeDataDialog::ShowFile(const QString& FileName)
{
    RecordTable->clear();
    RecordTable->setRowCount(0);
    RecordTable->setColumnCount(0);
    m_records = 0;
    m_usable = false;
    m_shown = FileName.isEmpty() ? QString() : QFileInfo(FileName).absoluteFilePath();
    if (FileName.isEmpty()) {
        ShowMessage(QStringLiteral("No data file: the labels print as designed."), false);
        return;
    }
    const TSummary summary = [&] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        TSummary s = ReadSummary(m_shown, PreviewRecords);
        QApplication::restoreOverrideCursor();
        return s;
    }();
    if (!summary.Error.isEmpty()) {
        ShowMessage(summary.Error, true);
        return;
    }
    m_usable = true;
    m_records = summary.Count;
    QString text =
        QStringLiteral("%1 %2, %3 %4: %5")
            .arg(summary.Count)
            .arg(summary.Count == 1 ? QStringLiteral("record") : QStringLiteral("records"))
            .arg(summary.Columns.size())
            .arg(summary.Columns.size() == 1 ? QStringLiteral("column") : QStringLiteral("columns"))
            .arg(summary.Columns.join(QStringLiteral(", ")));
    if (!summary.Notes.isEmpty())
        text += QLatin1Char('\n') + summary.Notes;
    ShowMessage(text, false);

    RecordTable->setColumnCount(int(summary.Columns.size()));
    RecordTable->setHorizontalHeaderLabels(summary.Columns);
    RecordTable->setRowCount(int(summary.Records.size()));
    for (int r = 0; r < int(summary.Records.size()); ++r) {
        const QStringList& record = summary.Records[std::size_t(r)];
        for (int c = 0; c < summary.Columns.size(); ++c) {
            const QString cell = CellText(record.value(c));
            auto* item = new QTableWidgetItem(cell);
            item->setToolTip(cell);
            RecordTable->setItem(r, c, item);
        }
    }
    RecordTable->resizeColumnsToContents();
    for (int c = 0; c < RecordTable->columnCount(); ++c)
        RecordTable->setColumnWidth(c, std::min(RecordTable->columnWidth(c), 220));
    RecordTable->resizeRowsToContents();
}

void TMergeDataDialog::DataFileEditDone()
{
    const QString typed = DataFileEdit->text().trimmed();
    const QString absolute = typed.isEmpty() ? QString() : QFileInfo(typed).absoluteFilePath();
    if (absolute != m_shown)
        ShowFile(typed);
}

void TMergeDataDialog::BrowseButtonClick()
{
    QString folder;
    if (!m_shown.isEmpty())
        folder = QFileInfo(m_shown).absolutePath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = qm::LabelDirectory();
    QFileDialog dialog(this, QStringLiteral("Choose Data File"), folder,
                       QStringLiteral("CSV File (*.csv *.CSV *.txt *.TXT *.tsv *.TSV);;"
                                      "All Files (*)"));
    dialog.setObjectName(QStringLiteral("DataFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    m_fileDialog = &dialog;
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    m_fileDialog = nullptr;
    if (!accepted)
        return;
    const QString chosen = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
    DataFileEdit->setText(chosen);
    ShowFile(chosen);
    OKButton->setFocus();
}

void TMergeDataDialog::ClearButtonClick()
{
    DataFileEdit->clear();
    ShowFile(QString());
    DataFileEdit->setFocus();
}

void TMergeDataDialog::OKButtonClick()
{
    DataFileEditDone();
    if (!m_shown.isEmpty() && !m_usable) {
        QApplication::beep();
        DataFileEdit->setFocus();
        DataFileEdit->selectAll();
        return;
    }
    m_dataFile = m_shown;
    accept();
}

void TMergeDataDialog::CancelbuttonClick()
{
    reject();
}
