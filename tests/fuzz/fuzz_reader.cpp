// Fuzz target for the label file reader: any bytes are read as a label or
// transfer file into a design surface holding the stream test classes (which
// cover every property kind and the held objects). A read either succeeds or
// fails with a stream error; anything else (a crash, a hang, a sanitizer
// report, a huge allocation) is a finding.
#include "StreamTestObjects.h"
#include "document/StreamError.h"
#include "document/TGLabelObjectFiler.h"
#include "document/TLabelLayout.h"
#include "platform/Component.h"
#include "platform/ControlHost.h"

#include <QApplication>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(*argc, *argv);
    qm::ClassRegistry().RegisterClass(streamtest::TTestShapes::StaticClassInfo());
    qm::ClassRegistry().RegisterClass(streamtest::TTestAllKinds::StaticClassInfo());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qm::TComponent owner;
    qm::TControlHost host;
    qm::TLabelLayout layout = qm::DefaultLabelLayout();
    bool hasLayout = false;
    qm::TGLabelObjectFiler filer;
    try {
        filer.ReadAnyStream(&owner, &host,
                            QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), layout,
                            hasLayout);
    } catch (const qm::EStreamError&) {
    }
    return 0;
}
