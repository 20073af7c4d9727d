// Label files and object transfer files on disk: the 178-byte empty label
// file, round trips through files, Component naming and the 15-pixel offset
// of ReadObjects, selection and single-object transfer files, cloning,
// missing and unwritable files, every truncated prefix of a valid file, and
// reads that fail part-way.
#include "document/StreamError.h"
#include "document/TGLabelObjectFiler.h"
#include "document/TReader.h"
#include "document/TWriter.h"
#include "platform/ControlHost.h"
#include "StreamTestObjects.h"
#include "StreamTestSupport.h"
#include "TestSupport.h"

#include <csignal>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <sys/resource.h>

using namespace qm;
using namespace streamtest;

namespace {

// The default layout written with no objects, as the document writes it.
const char* EmptyLabelFileHex = "01 00 01 06 12 41 76 65 72 79 20 35 31 36 30 20 41 64 64 72 65 73 "
                                "73 05 00 00 00 00 00 00 00 80 "
                                "FF 3F 05 00 00 00 00 00 9A 99 A9 00 40 02 03 02 0A 05 00 00 00 00 "
                                "00 00 00 80 FE 3F 05 00 00 00 "
                                "00 00 12 83 C0 FC 3F 05 00 00 00 00 00 C3 F5 B0 00 40 05 00 00 00 "
                                "00 00 AE 47 81 FF 3F 05 00 00 "
                                "00 00 00 00 00 88 02 40 05 00 00 00 00 00 00 00 B0 02 40 05 00 00 "
                                "00 00 00 00 00 00 00 00 05 00 "
                                "00 00 00 00 00 00 00 00 00 06 02 4C 4A 06 03 4C 54 52 06 02 52 52 "
                                "06 17 41 44 44 52 45 53 53 2F "
                                "53 48 49 50 50 49 4E 47 20 4C 41 42 45 4C 53 06 00 00";

using qmtest::ReadBytes;
using qmtest::WriteBytes;

// A design of three objects of different kinds, named as given.
std::vector<TGraphicControl*> MakeDesign(TComponent& owner, TControlHost& panel,
                                         const QStringList& names)
{
    // The owner controls the lifetime of the three objects, while the panel only holds them as
    // controls. The order of creation is also the order on the panel, and therefore the order in a
    // label file.
    auto* shape = new TTestShapes(&owner);
    shape->SetBounds(10, 20, 100, 50);
    shape->Brush().SetColor(clRed);
    shape->SetShape(stRoundRect);
    auto* text = new TTestAllKinds(&owner);
    text->SetBounds(5, 6, 120, 33);
    text->SetCaption("Hello");
    text->Items().SetLines({"line 1", "line 2"});
    text->Font().SetStyle({TFontStyle::fsBold});
    auto* picture = new TTestAllKinds(&owner);
    picture->SetBounds(40, 30, 105, 105);
    picture->Picture().SetBitmap(TinyBmp());
    picture->Image().SetData(TinyBmp());
    // Makes one object refer to another of the same design, so a reader must connect the two new
    // objects and not just copy values.
    picture->SetLink(text);
    std::vector<TGraphicControl*> objects{shape, text, picture};
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // A missing name gives an empty string, since value() accepts an index past the end of the
        // list.
        objects[i]->SetName(names.value(qsizetype(i)));
        objects[i]->SetParent(&panel);
    }
    return objects;
}

using qmtest::Failure;

// Stands in for a registry-wide reader: the filer uses the program's
// registry, so the test classes are registered there once.
void RegisterTestClasses()
{
    ClassRegistry().RegisterClass(TTestShapes::StaticClassInfo());
    ClassRegistry().RegisterClass(TTestAllKinds::StaticClassInfo());
}

} // namespace

class TestFiler : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // The three-object design (A, B, C) written as a label file named name.
    QString DesignFile(const QString& name) const
    {
        TComponent source;
        TControlHost sourcePanel;
        MakeDesign(source, sourcePanel, {"A", "B", "C"});
        const QString file = Path(name);
        TGLabelObjectFiler().WriteLabelFile(&sourcePanel, file, DefaultLabelLayout());
        return file;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        RegisterTestClasses();
    }

    void emptyLabelFile()
    {
        TControlHost panel;
        // A control without a property table (the selection frame) is no part of the file.
        TComponent frameOwner;
        // The frame has its own owner but sits on the panel, so writing the panel's controls meets
        // it and has to pass over it: the bytes must equal those of a label without objects.
        auto* frame = new TGraphicControl(&frameOwner);
        frame->SetParent(&panel);
        const QString file = Path("empty.qm");
        TGLabelObjectFiler().WriteLabelFile(&panel, file, DefaultLabelLayout());
        const QByteArray bytes = ReadBytes(file);
        // The size is compared first, because a wrong length is easier to understand than a
        // difference in a long hex text.
        QCOMPARE(bytes.size(), 178);
        QCOMPARE(bytes.toHex(' ').toUpper(), QByteArray(EmptyLabelFileHex));

        TComponent owner;
        TControlHost target;
        // Starts as a plain layout, not as the default one that was written, so the comparison
        // below tests what came from the file.
        TLabelLayout layout;
        TGLabelObjectFiler filer;
        QVERIFY(filer.ReadLabelFile(&owner, &target, layout, file).empty());
        QCOMPARE(layout, DefaultLabelLayout());
        QCOMPARE(owner.ComponentCount(), 0);
        // Reading leaves the filer pointing at the owner whose names it checked, so that owner is
        // the one new names have to be unique in.
        QCOMPARE(filer.NameOwner, &owner);
    }

    void layoutTextsAreCut()
    {
        TControlHost panel;
        TLabelLayout layout = DefaultLabelLayout();
        // The three texts are longer than the layout in the file keeps. What comes back is
        // compared with StoredLayout, the helper that gives the layout as stored.
        layout.LayoutName = QString(70, 'N');
        layout.PaperCode = "LTRLXX";
        layout.ArtName = "ART-NAME-TOO-LONG";
        const QString file = Path("cut.qm");
        TGLabelObjectFiler().WriteLabelFile(&panel, file, layout);
        TComponent owner;
        TLabelLayout back;
        TGLabelObjectFiler().ReadLabelFile(&owner, &panel, back, file);
        QCOMPARE(back, StoredLayout(layout));
    }

    // Writes a design, reads it into a new owner and panel, and writes it again. Comparing the two
    // files catches differences that the single checks do not look at.
    void labelFileRoundTrip()
    {
        TComponent owner;
        TControlHost panel;
        // These are the names a reader gives out in an empty owner, in this order. Other names
        // would be replaced on reading, and the second file could not match the first.
        MakeDesign(owner, panel, {"Component0", "Component1", "Component2"});
        TLabelLayout layout = DefaultLabelLayout();
        layout.LayoutName = "USER DEFINED";
        // 0.1 has no exact binary form, so it shows whether the stored precision is enough to
        // return an equal value.
        layout.CentreGapAcross = 0.1;
        // 40000 is above 32767, the limit of a signed 16-bit number, so it only survives if a
        // wider form is written and read.
        layout.NumberDown = 40000;
        const QString file = Path("design.qm");
        TGLabelObjectFiler().WriteLabelFile(&panel, file, layout);

        TComponent owner2;
        TControlHost panel2;
        TLabelLayout back = DefaultLabelLayout();
        const auto read = TGLabelObjectFiler().ReadLabelFile(&owner2, &panel2, back, file);
        QCOMPARE(back, layout);
        QCOMPARE(int(read.size()), 3);
        QCOMPARE(panel2.ControlCount(), 3);
        for (int i = 0; i < 3; ++i) {
            // The returned list and the panel must hold the same objects in the same order. The
            // list does not own them; the owner passed in does.
            QCOMPARE(panel2.Controls(i), read[std::size_t(i)]);
            QCOMPARE(read[std::size_t(i)]->Owner(), &owner2);
            // Loaded has to run exactly once for each object, after it has been read.
            QCOMPARE(Notes(read[std::size_t(i)])->LoadedCalls, 1);
        }
        QCOMPARE(read[1]->Name(), QStringLiteral("Component1"));
        // The link must lead to the newly read object, not to the one in the source design.
        QCOMPARE(static_cast<TTestAllKinds*>(read[2])->Link(), read[1]);
        QCOMPARE(static_cast<TTestAllKinds*>(read[1])->Items().Lines(),
                 QStringList({"line 1", "line 2"}));

        const QString again = Path("design2.qm");
        TGLabelObjectFiler().WriteLabelFile(&panel2, again, back);
        QCOMPARE(ReadBytes(again).toHex(' '), ReadBytes(file).toHex(' '));
    }

    // Three objects into an owner that has Component0: Component1..3, each
    // 15 pixels down and right; the layout of the label file is not read.
    void readObjectsOffsetsAndNames()
    {
        TComponent source;
        TControlHost sourcePanel;
        // Only the first name has the usual form; the other two show that names from the file are
        // replaced and not kept when they happen to be free.
        MakeDesign(source, sourcePanel, {"Component0", "Special2", "Special3"});
        const QString file = Path("objects.qm");
        TGLabelObjectFiler().WriteLabelFile(&sourcePanel, file, DefaultLabelLayout());

        // The existing name is written in lower case and still blocks Component0, so names are
        // compared without regard to case and numbering starts at 1.
        TComponent owner;
        (new TComponent(&owner))->SetName("component0");
        TControlHost panel;
        TGLabelObjectFiler filer;
        const auto read = filer.ReadObjects(&owner, &panel, file);
        QVERIFY(!filer.OffsetObjects); // set only for the read
        QCOMPARE(int(read.size()), 3);
        // The bounds as designed. The first object, at (10, 20), must end up at (25, 35) with its
        // width and height unchanged.
        const QRect before[] = {QRect(10, 20, 100, 50), QRect(5, 6, 120, 33),
                                QRect(40, 30, 105, 105)};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(read[std::size_t(i)]->Name(), QStringLiteral("Component%1").arg(i + 1));
            QCOMPARE(read[std::size_t(i)]->BoundsRect(), before[i].translated(15, 15));
            QCOMPARE(read[std::size_t(i)]->Parent(), &panel);
        }
        // The offset is part of reading: it reports no bounds change outside it.
        QVERIFY(!Notes(read[0])->SetWhileNotLoading);
    }

    // With Component0 to Component1000 all taken, the search for a free name gives up and the
    // object keeps the one from the file.
    void namesRunOut()
    {
        TComponent source;
        TControlHost sourcePanel;
        auto* s = new TTestShapes(&source);
        s->SetName("Kept");
        s->SetParent(&sourcePanel);
        const QString file = Path("one.tmp");
        TGLabelObjectFiler().WriteObject(s, file);

        TComponent owner;
        // The upper bound is included, so 1001 names are occupied.
        for (int n = 0; n <= 1000; ++n)
            (new TComponent(&owner))->SetName(QStringLiteral("Component%1").arg(n));
        TControlHost panel;
        const auto read = TGLabelObjectFiler().ReadObjects(&owner, &panel, file);
        QCOMPARE(read.at(0)->Name(), QStringLiteral("Kept"));
    }

    // A file that does not exist is no error: both readers return quietly and create nothing.
    void missingFilesChangeNothing()
    {
        TComponent owner;
        TControlHost panel;
        TLabelLayout layout = DefaultLabelLayout();
        // A name that differs from the default makes it visible if the layout were reset instead
        // of left alone.
        layout.LayoutName = "mine";
        const TLabelLayout before = layout;
        TGLabelObjectFiler filer;
        QCOMPARE(Failure([&] { filer.ReadLabelFile(&owner, &panel, layout, Path("none.qm")); }),
                 QString());
        QCOMPARE(Failure([&] { filer.ReadObjects(&owner, &panel, Path("none.tmp")); }), QString());
        QCOMPARE(layout, before);
        QCOMPARE(owner.ComponentCount(), 0);
    }

    void transferFiles()
    {
        TComponent owner;
        TControlHost panel;
        const auto objects = MakeDesign(owner, panel, {"A", "B", "C"});
        const QString clip = Path("Clipbrd.tmp");
        // The third object is given before the first, so the file must follow the order of the
        // selection and not that of the panel.
        TGLabelObjectFiler().WriteSelection({objects[2], objects[0]}, clip);
        const QByteArray copied = ReadBytes(clip);

        // The expected bytes are put together by hand: a leading byte 1, one record for each
        // object as TWriter produces it, and a closing zero byte.
        QByteArray expected("\x01");
        for (TGraphicControl* o : {objects[2], objects[0]}) {
            QByteArray record;
            TWriter w(record);
            w.PutComponent(*AsStreamable(o));
            expected += record;
        }
        // Appended as a character on purpose: the string "\0" would count as empty text and add
        // nothing.
        expected += '\0';
        QCOMPARE(copied.toHex(' '), expected.toHex(' '));

        // Nothing selected: the file copied before stays as it was.
        TGLabelObjectFiler().WriteSelection({}, clip);
        QCOMPARE(ReadBytes(clip), copied);

        const QString single = Path("single.tmp");
        TGLabelObjectFiler().WriteObject(objects[1], single);
        QByteArray record;
        TWriter w(record);
        w.PutComponent(*AsStreamable(objects[1]));
        // A single object is stored in the same frame as a selection, which is why ReadObjects can
        // read both.
        QCOMPARE(ReadBytes(single), "\x01" + record + '\0');

        // A transfer file has no layout; reading it as objects works.
        TComponent owner2;
        TControlHost panel2;
        QCOMPARE(int(TGLabelObjectFiler().ReadObjects(&owner2, &panel2, clip).size()), 2);
    }

    void cloneObject()
    {
        TComponent owner;
        TControlHost panel;
        const auto objects = MakeDesign(owner, panel, {"Component0", "Special1", "Special2"});
        TGLabelObjectFiler filer;
        // Set to true so that equal bounds further down prove that cloning ignores the flag; at
        // the end the flag must still be as the caller left it.
        filer.OffsetObjects = true; // a clone is never offset
        TGraphicControl* copy = filer.CloneObject(objects[1], &owner, &panel);
        QVERIFY(copy);
        // Component0 is in use in the same owner, so the copy receives the next free number in
        // place of Special1.
        QCOMPARE(copy->Name(), QStringLiteral("Component1"));
        QCOMPARE(copy->BoundsRect(), objects[1]->BoundsRect());
        // A copy is added behind the existing controls.
        QCOMPARE(panel.Controls(panel.ControlCount() - 1), copy);
        QCOMPARE(static_cast<TTestAllKinds*>(copy)->Caption(), QStringLiteral("Hello"));
        QCOMPARE(Notes(copy)->LoadedCalls, 1);
        QVERIFY(filer.OffsetObjects);
    }

    void cannotCreateOrOpen()
    {
        TControlHost panel;
        const QString bad = Path("no/such/dir/x.qm");
        QCOMPARE(Failure([&] {
                     TGLabelObjectFiler().WriteLabelFile(&panel, bad, DefaultLabelLayout());
                 }),
                 QStringLiteral("Cannot create file %1").arg(bad));
        // A folder exists but cannot be opened as a file, so it is reported, unlike a missing
        // file, which the readers accept silently.
        const QString folder = Path("a-folder");
        QVERIFY(QDir().mkpath(folder));
        TComponent owner;
        TLabelLayout layout;
        QCOMPARE(
            Failure([&] { TGLabelObjectFiler().ReadLabelFile(&owner, &panel, layout, folder); }),
            QStringLiteral("Cannot open file %1").arg(folder));
    }

    // A write that fails half-way (the file size limit) leaves the old file
    // byte-identical and no temporary file behind.
    void failedWriteKeepsOldFile()
    {
        const QString folder = Path("limited");
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + "/label.qm";
        TControlHost panel;
        TGLabelObjectFiler().WriteLabelFile(&panel, file, DefaultLabelLayout());
        const QByteArray before = ReadBytes(file);

        TComponent owner;
        auto* big = new TTestAllKinds(&owner);
        // At least 200000 bytes are needed for this caption alone, far more than the limit of
        // 4096, so the write is certain to fail.
        big->SetCaption(QString(200000, 'x'));
        big->SetParent(&panel);

        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        // Exceeding the limit raises SIGXFSZ, which by default ends the process. Ignored, it turns
        // into an ordinary write error that the filer can report.
        auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = old;
        // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again afterwards.
        limited.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        // The message is kept and checked later: a failing QCOMPARE returns at once and would
        // leave the limit and the signal setting changed for the tests that follow.
        const QString message = Failure(
            [&] { TGLabelObjectFiler().WriteLabelFile(&panel, file, DefaultLabelLayout()); });
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previousHandler);

        QCOMPARE(message, QStringLiteral("Cannot create file %1").arg(file));
        // The old label must survive although its name was the target, so new content may only
        // take its place once it has been written completely.
        QCOMPARE(ReadBytes(file), before);
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"label.qm"});
    }

    // Every prefix of a valid label file fails cleanly with a stream read
    // error; objects read completely before the end stay, finished.
    void everyTruncatedPrefixFails()
    {
        const QString full = DesignFile("full.qm");
        const QByteArray bytes = ReadBytes(full);
        const QRegularExpression allowed(
            "^(Error reading [A-Za-z0-9_]+\\.[A-Za-z.]+: )?Stream read error$");
        const QString cut = Path("cut.qm");
        for (qsizetype n = 0; n < bytes.size(); ++n) {
            WriteBytes(cut, bytes.left(n));
            TComponent owner;
            TControlHost panel;
            TLabelLayout layout;
            const QString message =
                Failure([&] { TGLabelObjectFiler().ReadLabelFile(&owner, &panel, layout, cut); });
            QVERIFY2(allowed.match(message).hasMatch(),
                     qPrintable(QStringLiteral("prefix %1: \"%2\"").arg(n).arg(message)));
            QVERIFY(owner.ComponentCount() <= 3);
            for (int i = 0; i < owner.ComponentCount(); ++i) {
                TLoadNotes* o = Notes(owner.Components(i));
                QVERIFY(o);
                QCOMPARE(o->LoadedCalls, 1);
                QVERIFY(!dynamic_cast<TStreamable*>(owner.Components(i))->Loading());
            }
        }
        // The whole file reads.
        TComponent owner;
        TControlHost panel;
        TLabelLayout layout;
        QCOMPARE(int(TGLabelObjectFiler().ReadLabelFile(&owner, &panel, layout, full).size()), 3);
    }

    void fileEndingAfterObjectList()
    {
        TComponent source;
        TControlHost sourcePanel;
        const auto objects = MakeDesign(source, sourcePanel, {"A", "B", "C"});
        const QString file = Path("nolayout.qm");
        // WriteSelection closes the object list but writes no layout, so ReadLabelFile gets all
        // three objects and then meets the end of the file.
        TGLabelObjectFiler().WriteSelection(objects, file);
        TComponent owner;
        TControlHost panel;
        TLabelLayout layout = DefaultLabelLayout();
        QCOMPARE(Failure([&] { TGLabelObjectFiler().ReadLabelFile(&owner, &panel, layout, file); }),
                 QStringLiteral("Stream read error"));
        QCOMPARE(panel.ControlCount(), 3); // the objects read stay for the caller to decide
        QCOMPARE(layout, DefaultLabelLayout());
    }

    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("objectsLeft");
        QByteArray good;
        {
            // The block destroys the sample object when the bytes have been written; only the
            // record in good is used by the rows.
            TComponent owner;
            auto* s = new TTestShapes(&owner);
            s->SetName("G");
            TWriter w(good);
            w.PutComponent(*s);
        }
        // The length is passed explicitly because a byte array built from a plain C string ends at
        // the first zero byte.
        QTest::newRow("first byte not a list")
            << QByteArray("\x02\x00", 2) << "Invalid property value" << 0;
        QTest::newRow("no signature")
            << QByteArray("\x01TPF9\x00\x00\x00\x00\x00", 10) << "Invalid stream format" << 0;
        QTest::newRow("unknown class after a good object")
            << ("\x01" + good + "TPF0\x05TNope\x01X" + QByteArray(3, '\0'))
            << "Class TNope not found" << 1;
        // The object is called X in the file, but the message says Component1: the good object
        // before it took Component0, and X had its new name before its entries were read.
        QTest::newRow("bad entry after a good object")
            << ("\x01" + good + "TPF0\x0DTGLabelShapes\x01X\x03Top\x06\x00" + QByteArray(2, '\0'))
            << "Error reading Component1.Top: Invalid property value" << 1;
    }
    void badFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(int, objectsLeft);
        const QString file = Path("bad.qm");
        WriteBytes(file, bytes);
        TComponent owner;
        TControlHost panel;
        TLabelLayout layout = DefaultLabelLayout();
        QCOMPARE(Failure([&] { TGLabelObjectFiler().ReadLabelFile(&owner, &panel, layout, file); }),
                 message);
        // Owner and panel must agree. The object being read when the error occurred is removed
        // from both, while the good one before it stays.
        QCOMPARE(owner.ComponentCount(), objectsLeft);
        QCOMPARE(panel.ControlCount(), objectsLeft);
        if (objectsLeft)
            QCOMPARE(Notes(panel.Controls(0))->LoadedCalls, 1);
    }

    // One size limit for writing and reading: a file just over 64 MiB (a
    // design with large pictures) opens; one over the limit is refused
    // before its bytes are read.
    void openingStopsAtTheSizeLimit()
    {
        const QString file = DesignFile("large.qm");
        const QByteArray design = ReadBytes(file);
        // What follows the layout is not read.
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.resize(qint64(64) * 1024 * 1024 + 1));
        f.close();
        TComponent owner;
        TControlHost panel;
        TLabelLayout layout;
        std::size_t read = 0;
        QCOMPARE(Failure([&] {
                     read = TGLabelObjectFiler().ReadLabelFile(&owner, &panel, layout, file).size();
                 }),
                 QString());
        QCOMPARE(read, std::size_t(3));

        // Sparse: no disk space and no memory taken.
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.resize(TGLabelObjectFiler::MaxFileSize + 1));
        f.close();
        TComponent refused;
        QCOMPARE(
            Failure([&] { TGLabelObjectFiler().ReadLabelFile(&refused, &panel, layout, file); }),
            QStringLiteral("Cannot open file %1").arg(file));
        QCOMPARE(refused.ComponentCount(), 0);
        QVERIFY(ReadBytes(file).startsWith(design));
    }

    // A design whose file would be over the limit is refused with a message
    // saying so before anything is written: the file there stays as it was.
    void savingStopsAtTheSizeLimit()
    {
        const QString file = Path("huge.qm");
        TControlHost panel;
        TGLabelObjectFiler().WriteLabelFile(&panel, file, DefaultLabelLayout());
        const QByteArray before = ReadBytes(file);
        TComponent owner;
        auto* big = new TTestAllKinds(&owner);
        big->SetParent(&panel);
        // 513 lines of 1 MiB, one shared text: little memory but for the
        // bytes the writer makes.
        const QString line(1024 * 1024, QLatin1Char('x'));
        big->Items().SetLines(QStringList(513, line));
        const QString message = Failure(
            [&] { TGLabelObjectFiler().WriteLabelFile(&panel, file, DefaultLabelLayout()); });
        QCOMPARE(message, QStringLiteral("The design is too large to save: it takes 513 MB, and a "
                                         "label file holds at most 512 MB"));
        QCOMPARE(ReadBytes(file), before);
        QCOMPARE(QDir(m_dir.path()).entryList({"huge*"}, QDir::Files), QStringList{"huge.qm"});
    }

    // A file of more objects than any design holds is refused before it can
    // exhaust memory, with a message of its own that names the limit; the
    // objects read up to the limit stay, finished. A file at the limit reads.
    void tooManyObjects()
    {
        QByteArray bytes("\x01");
        {
            TComponent owner;
            auto* s = new TTestShapes(&owner);
            for (int i = 0; i < int(TReader::MaxObjectsPerRead); ++i) {
                s->SetName(QStringLiteral("G%1").arg(i));
                TWriter w(bytes);
                w.PutComponent(*s);
            }
            const QString full = Path("full.tmp");
            WriteBytes(full, bytes + QByteArray(1, '\0'));
            TComponent fullOwner;
            TControlHost fullPanel;
            QCOMPARE(int(TGLabelObjectFiler().ReadObjects(&fullOwner, &fullPanel, full).size()),
                     int(TReader::MaxObjectsPerRead));
            s->SetName(QStringLiteral("Extra"));
            TWriter w(bytes);
            w.PutComponent(*s);
        }
        bytes.append('\0');
        const QString file = Path("many.tmp");
        WriteBytes(file, bytes);
        TComponent owner;
        TControlHost panel;
        QCOMPARE(Failure([&] { TGLabelObjectFiler().ReadObjects(&owner, &panel, file); }),
                 QStringLiteral(
                     "The file holds more than 100,000 objects, the most one design can have"));
        QCOMPARE(owner.ComponentCount(), int(TReader::MaxObjectsPerRead));
        QCOMPARE(Notes(panel.Controls(panel.ControlCount() - 1))->LoadedCalls, 1);
    }

    // An event handler the owner does not have is ignored; reading goes on.
    void unknownHandlerIgnored()
    {
        TComponent source;
        auto* o = new TTestAllKinds(&source);
        // The handler is stored by name and has to be looked up in the owner on reading; the plain
        // owner used below has no such method.
        o->SetOnClick("NoSuchMethod");
        o->SetCaption("after");
        const QString file = Path("event.tmp");
        TGLabelObjectFiler().WriteObject(o, file);
        TComponent owner;
        TControlHost panel;
        const auto read = TGLabelObjectFiler().ReadObjects(&owner, &panel, file);
        auto* back = static_cast<TTestAllKinds*>(read.at(0));
        // The name is dropped rather than kept, and the caption still arrives, so an unknown
        // handler does not cost the object its other values.
        QVERIFY(back->OnClick().isEmpty());
        QCOMPARE(back->Caption(), QStringLiteral("after"));
    }
};

// Must stay below the class, with the moc output after it, because the class with Q_OBJECT is
// declared in this source file.
QM_TEST_MAIN(TestFiler)
#include "tst_filer.moc"
