// Fuzz target for the merge data reader and the field expansion: any bytes
// are written to a file and read as a CSV data source (open, every record,
// a count, a second pass, a record by number), and each record fills the
// fields of a text made of the same bytes. The reader either gives records
// or fails with a message; anything else (a crash, a hang, a sanitizer
// report, a huge allocation) is a finding.
#include "document/TMergeRecord.h"
#include "objects/TMergeFields.h"
#include "printing/TCsvReader.h"

#include <cstdint>
#include <cstdlib>
#include <QFile>
#include <QString>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = [] {
        const char* dir = std::getenv("TMPDIR");
        return QString::fromLocal8Bit(dir && *dir ? dir : "/tmp") +
               QStringLiteral("/fuzz_csv-%1.csv").arg(::getpid());
    }();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)TMergeFields::FieldsIn(text);
    qm::TCsvReader reader;
    if (reader.Open(path)) {
        qm::TMergeRecord record;
        int shown = 0;
        while (reader.Next(record))
            if (shown++ < 8)
                (void)TMergeFields::ExpandLines({text, reader.Columns().Names().join(u' ')},
                                                &record);
        (void)reader.UnevenRowsMessage();
        (void)reader.CountRecords();
        (void)reader.ReadRecord(2, record);
        (void)reader.Rewind();
    }
    return 0;
}
