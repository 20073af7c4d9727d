// Fuzz target for the template catalogue's readers: any bytes are read as a
// catalogue (the installed one or the user's own stocks) into the room the
// dialog has, and as a makers file, and every record's name is taken apart
// by the makers found. A read either succeeds or fails with a stream error;
// anything else (a crash, a hang, a sanitizer report, a huge allocation) is
// a finding.
#include "document/StreamError.h"
#include "layouts/TTemplateCatalogue.h"

#include <cstdint>
#include <QCoreApplication>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList makers = qm::TTemplateCatalogue::ParseMakers(bytes);
    try {
        for (const qm::TLabelLayout& l : qm::TTemplateCatalogue::ReadRecords(bytes))
            qm::TTemplateCatalogue::SplitName(l.LayoutName, makers);
    } catch (const qm::EStreamError&) {
    }
    return 0;
}
