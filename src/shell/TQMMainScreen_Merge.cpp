// The main window's merge data: the "Merge Data" command, the record view on
// the design panel and the data file remembered for each label file.
//
// The data file is no part of the design: choosing or clearing it changes
// neither the label file nor the changed mark, and undo leaves it alone. The
// preferences keep the data file of each label file (section "Merge Data",
// pairs "Label<n>" and "Data<n>", the most recent first), so opening the label
// file again merges it again; a data file that has gone is said once, at the
// opening, and the label opens without one.
//
// The record view reads the record asked for through its own reader, kept
// open while there is a data file. A data file that changes meanwhile (saved
// again by the spreadsheet program) is opened afresh; one that can no longer
// be read is said once and the view goes back to the fields.
#include "shell/TQMMainScreen.h"

#include "document/TMergeRecord.h"
#include "platform/IniFile.h"
#include "platform/MessageBoxes.h"
#include "platform/ScopedValue.h"
#include "platform/WindowPlacement.h"
#include "printing/TCsvReader.h"
#include "printing/TMergeDataDialog.h"
#include "shell/TMRUFileList.h"
#include "surface/TGQuillmarkPanel.h"

#include <algorithm>
#include <climits>
#include <QFileInfo>
#include <QLabel>
#include <QSpinBox>
#include <utility>
#include <vector>

const QString TQMMainScreen::MergeDataSection = QStringLiteral("Merge Data");

namespace {

// The label files whose data file the preferences keep at most.
constexpr int kRememberedFiles = 100;

using TPairs = std::vector<std::pair<QString, QString>>;

// The remembered pairs (label file, data file), in stored order. A pair
// with a half missing (a damaged or hand-edited preferences file) is left
// out; the pairs after it still count.
TPairs ReadPairs(const qm::TIniFile& Ini)
{
    TPairs pairs;
    for (int i = 0; i < kRememberedFiles; ++i) {
        const QString label =
            Ini.ReadString(TQMMainScreen::MergeDataSection, QStringLiteral("Label%1").arg(i), {});
        const QString data =
            Ini.ReadString(TQMMainScreen::MergeDataSection, QStringLiteral("Data%1").arg(i), {});
        if (!label.isEmpty() && !data.isEmpty())
            pairs.emplace_back(label, data);
    }
    return pairs;
}

} // namespace

QString TQMMainScreen::RememberedMergeData(const QString& LabelFile) const
{
    if (LabelFile.isEmpty())
        return QString();
    for (const auto& [label, data] : ReadPairs(qm::TIniFile(m_preferencesFile)))
        if (qm::TMRUFileList::SameFile(label, LabelFile))
            return data;
    return QString();
}

void TQMMainScreen::rememberMergeData(const QString& LabelFile, const QString& DataFile)
{
    if (LabelFile.isEmpty())
        return;
    try {
        qm::TIniFile ini(m_preferencesFile);
        TPairs pairs = ReadPairs(ini);
        const auto same = [&](const auto& p) {
            return qm::TMRUFileList::SameFile(p.first, LabelFile);
        };
        const bool known = std::any_of(pairs.begin(), pairs.end(), same);
        if (!known && DataFile.isEmpty())
            return; // nothing to forget: the preferences stay as they are
        pairs.erase(std::remove_if(pairs.begin(), pairs.end(), same), pairs.end());
        if (!DataFile.isEmpty())
            pairs.insert(pairs.begin(), {QFileInfo(LabelFile).absoluteFilePath(), DataFile});
        if (pairs.size() > std::size_t(kRememberedFiles))
            pairs.resize(std::size_t(kRememberedFiles));
        TPairs keys;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            keys.emplace_back(QStringLiteral("Label%1").arg(i), pairs[i].first);
            keys.emplace_back(QStringLiteral("Data%1").arg(i), pairs[i].second);
        }
        ini.EraseSection(MergeDataSection);
        if (!keys.empty())
            ini.WriteStrings(MergeDataSection, keys);
    } catch (const qm::TIniWriteError& e) {
        qm::ShowError(QString::fromUtf8(e.what()));
    }
}

void TQMMainScreen::mnuMergeDataClick()
{
    TMergeDataDialog dialog(this);
    dialog.SetDataFile(MergeDataFile);
    qm::CenterForm(&dialog, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    SetMergeData(dialog.DataFile(), true);
}

bool TQMMainScreen::SetMergeData(const QString& FileName, bool Remember)
{
    const QString file = FileName.isEmpty() ? QString() : QFileInfo(FileName).absoluteFilePath();
    m_mergeReader.reset();
    m_mergeRecords = 0;
    MergeDataFile.clear();
    bool usable = true;
    if (!file.isEmpty()) {
        auto reader = std::make_unique<qm::TCsvReader>();
        const qint64 count = reader->Open(file) ? reader->CountRecords() : -1;
        if (count < 0) {
            qm::ShowInformation(reader->Error());
            usable = false;
        } else {
            m_mergeReader = std::move(reader);
            m_mergeRecords = count;
            MergeDataFile = file;
        }
    }
    if (Remember && usable)
        rememberMergeData(CurrentFileName, MergeDataFile);
    updateRecordView();
    return usable;
}

void TQMMainScreen::RestoreMergeData()
{
    const QString remembered = RememberedMergeData(CurrentFileName);
    if (!remembered.isEmpty() && !QFileInfo(remembered).isFile()) {
        // Kept in the preferences: the file may come back (a drive that is
        // not mounted now).
        SetMergeData(QString(), false);
        qm::ShowInformation(QStringLiteral("The data file %1 merged with this label was not found. "
                                           "The label opens without it.")
                                .arg(remembered));
        return;
    }
    SetMergeData(remembered, false);
}

void TQMMainScreen::updateRecordView()
{
    const bool merging = m_mergeReader != nullptr;
    {
        const QSignalBlocker quiet(RecordSpinner);
        RecordSpinner->setRange(0, int(std::min<qint64>(m_mergeRecords, INT_MAX)));
        RecordSpinner->setValue(0);
        RecordSpinner->setSuffix(QStringLiteral(" of %1").arg(m_mergeRecords));
    }
    // Shown only while a data file is merged: the tool bar of a window of
    // the usual width has no room to spare for it otherwise.
    RecordCaption->setVisible(merging);
    RecordSpinner->setVisible(merging);
    RecordSpinnerChange(0);
}

void TQMMainScreen::RecordSpinnerChange(int Value)
{
    // What the view shows is no change of the design.
    const qm::TScopedValue busy(Busy, true);
    if (Value <= 0 || !m_mergeReader) {
        LabelPanel->SetMergeRecord(nullptr);
        return;
    }
    qm::TMergeRecord record;
    if (!m_mergeReader->ReadRecord(Value, record)) {
        // Saved again since it was chosen (or cut short): read it afresh, once.
        const QString file = MergeDataFile;
        auto fresh = std::make_unique<qm::TCsvReader>();
        const qint64 count = fresh->Open(file) ? fresh->CountRecords() : -1;
        if (count < 0) {
            const QString why = fresh->Error();
            SetMergeData(QString(), false);
            qm::ShowInformation(why + QStringLiteral(" The labels show their fields."));
            return;
        }
        m_mergeReader = std::move(fresh);
        m_mergeRecords = count;
        {
            const QSignalBlocker quiet(RecordSpinner);
            RecordSpinner->setMaximum(int(std::min<qint64>(count, INT_MAX)));
            RecordSpinner->setSuffix(QStringLiteral(" of %1").arg(count));
        }
        // Fewer records now: the spinner came down to the last, which is
        // the one to show.
        if (!m_mergeReader->ReadRecord(RecordSpinner->value(), record)) {
            const QString why = m_mergeReader->Error();
            SetMergeData(QString(), false);
            qm::ShowInformation(why + QStringLiteral(" The labels show their fields."));
            return;
        }
    }
    LabelPanel->SetMergeRecord(&record);
}
