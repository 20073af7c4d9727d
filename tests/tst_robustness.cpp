// The program's files under bad conditions, as an unlucky or hostile user
// meets them: a full disk, symbolic links where the program writes, the
// permissions of the user folder, and label files holding extreme values,
// all through qmtool and the program's own writers on real files.
#include "TestSupport.h"
#include "ToolTestSupport.h"

#include "document/TGLabelObjectFiler.h"
#include "document/TLabelLayout.h"
#include "objects/LabelObjects.h"
#include "objects/TGLabelShapes.h"
#include "objects/TGLineShape.h"
#include "objects/TGPLabel.h"
#include "platform/Component.h"
#include "platform/ControlHost.h"
#include "platform/Directories.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <climits>
#include <functional>
#include <sys/mount.h>
#include <sys/stat.h>

namespace {

using qmtest::ReadBytes;
using qmtest::WriteBytes;

using qmtest::qmtool;
using qmtest::TRun;

// A small tmpfs of its own, filled to the last byte; skipped where mounting
// is not allowed.
struct TFullDisk
{
    // The mount point. The destructor's body runs before its members are destroyed, so the tmpfs
    // is detached before QTemporaryDir removes the folder.
    QTemporaryDir dir;
    bool mounted = false;
    QString path() const { return dir.path(); }
    bool Mount()
    {
        // 256 KB is enough for the old files of the test and quick to fill.
        mounted = ::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0,
                          "size=256k") == 0;
        return mounted;
    }
    // Everything that is left goes into one file.
    void Fill()
    {
        // Unbuffered, so each write meets the disk at once and its result tells whether there was
        // room.
        QFile filler(dir.filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        // When a whole block no longer fits, single bytes use up what is left.
        while (filler.write("x", 1) == 1) {
        }
    }
    ~TFullDisk()
    {
        // MNT_DETACH takes the mount away even if a file on it is still open. Without a successful
        // mount there is nothing to detach.
        if (mounted)
            ::umount2(QFile::encodeName(dir.path()).constData(), MNT_DETACH);
    }
};

// A label file of one object set up by `setup`, on the default layout.
void WriteDesign(const QString& file, const std::function<TGGraphicControl*(qm::TComponent*)>& make)
{
    qm::TComponent owner;
    qm::TControlHost host;
    TGGraphicControl* o = make(&owner);
    // A read gives this same name, so with it a file that is read and written again can match byte
    // for byte, as extremeValues() demands.
    o->SetName(QStringLiteral("Component0")); // as a read names it
    // The filer writes the objects it finds in the host, so the new object has to be put there
    // first.
    o->SetParent(&host);
    qm::TGLabelObjectFiler().WriteLabelFile(&host, file,
                                            qm::StoredLayout(qm::DefaultLabelLayout()));
}

// Follows a symbolic link to its target, so callers that care must test for a link separately. If
// stat() fails, the zeroed struct gives 0, which matches none of the expected modes.
int Mode(const QString& path)
{
    struct stat st
    {
    };
    ::stat(QFile::encodeName(path).constData(), &st);
    return int(st.st_mode & 0777);
}

using TMake = std::function<TGGraphicControl*(qm::TComponent*)>;

// Returns a maker for WriteDesign(). It captures by value, as it runs long after this call has
// returned, from a row of test data.
TMake Shape(TShapeType kind, const std::function<void(TGLabelShapes&)>& set)
{
    return [kind, set](qm::TComponent* owner) {
        auto* s = new TGLabelShapes(owner);
        s->SetShape(kind);
        set(*s);
        return s;
    };
}

TMake Text(const std::function<void(TGPLabel&)>& set)
{
    return [set](qm::TComponent* owner) {
        auto* t = new TGPLabel(owner);
        // Set before `set` runs, so a test can put its own caption in its place, as fullDisk()
        // does.
        t->SetCaption(QStringLiteral("Hostile"));
        set(*t);
        return t;
    };
}

// The style is set first and then the test's own values, as in the two makers above.
TMake Line(TLineStyle style, const std::function<void(TGLineShape&)>& set)
{
    return [style, set](qm::TComponent* owner) {
        auto* l = new TGLineShape(owner);
        l->SetLineStyle(style);
        set(*l);
        return l;
    };
}

} // namespace

// Lets Qt Test carry the maker in a data column. The macro has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(TMake)

class TestRobustness : public QObject
{
    Q_OBJECT
private slots:
    // Registers the classes for this test process; qmtool runs as a process of its own. Qt Test
    // calls this once, and init() before each test row.
    void initTestCase() { qm::RegisterLabelObjects(); }
    void init() { qmtest::FreshStart(); }

    // Values the reader accepts, at the ends of the 32-bit range: the file
    // renders, prints and is written back byte for byte, and no step needs
    // more than a bounded amount of memory (a 400-byte file once took 4 GB).
    void extremeValues_data()
    {
        QTest::addColumn<TMake>("make");
        // The smallest int has no positive counterpart: 2^31 is one more than the largest int, so
        // merely changing its sign overflows.
        const int big = INT_MAX, small = INT_MIN;
        QTest::newRow("pen 2^31-1")
            << Shape(stRectangle, [=](TGLabelShapes& s) { s.Pen().SetWidth(big); });
        QTest::newRow("pen -2^31")
            << Shape(stEllipse, [=](TGLabelShapes& s) { s.Pen().SetWidth(small); });
        QTest::newRow("shape 2^31-1 wide")
            << Shape(stRectangle, [=](TGLabelShapes& s) { s.SetBounds(0, 0, big, big); });
        QTest::newRow("ellipse far left")
            << Shape(stEllipse, [=](TGLabelShapes& s) { s.SetBounds(small, small, big, big); });
        QTest::newRow("round corners") << Shape(stRoundRect, [=](TGLabelShapes& s) {
            s.SetBounds(big - 10, 5, big, 40);
            s.SetRoundPerc(big);
        });
        QTest::newRow("text depths") << Text([=](TGPLabel& t) {
            t.SetDepthHighlight(small);
            t.SetDepthShadow(big);
        });
        QTest::newRow("text font height") << Text([=](TGPLabel& t) { t.Font().SetHeight(small); });
        QTest::newRow("text font cell") << Text([=](TGPLabel& t) { t.Font().SetHeight(big); });
        QTest::newRow("text huge box")
            << Text([=](TGPLabel& t) { t.SetBounds(small, small, big, big); });
        QTest::newRow("line long") << Line(stAngleSlopingDown, [=](TGLineShape& l) {
            l.SetBounds(small, 0, big, big);
            l.Pen().SetWidth(big);
        });
        QTest::newRow("line vertical") << Line(stVertical, [=](TGLineShape& l) {
            l.SetBounds(5, 5, 10, big);
            l.Pen().SetWidth(small);
        });
    }

    void extremeValues()
    {
        QFETCH(TMake, make);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("hostile.qm"));
        WriteDesign(file, make);
        const QByteArray stored = ReadBytes(file);
        // The file itself is tiny, so any great need for memory can only come from the values in
        // it.
        QVERIFY(stored.size() < 2000);
        // 2 x 1024 x 1024 kB. The cap turns a runaway allocation into a failed run instead of a
        // machine short of memory.
        const qint64 cap = 2 * 1024 * 1024; // kB: 2 GB of address space
        // The larger zoom multiplies sizes that are already at the end of the range.
        for (const char* zoom : {"100", "400"}) {
            const TRun render = qmtool({QStringLiteral("render"), file, QStringLiteral("--png"),
                                        dir.filePath(QStringLiteral("h.png")),
                                        QStringLiteral("--zoom"), QLatin1String(zoom)},
                                       cap);
            QVERIFY2(render.exitCode == 0, render.err.constData());
        }
        const TRun print = qmtool({QStringLiteral("print"), file, QStringLiteral("--pdf"),
                                   dir.filePath(QStringLiteral("h.pdf")),
                                   QStringLiteral("--labels"), QStringLiteral("2")},
                                  cap);
        QVERIFY2(print.exitCode == 0, print.err.constData());
        const QString copy = dir.filePath(QStringLiteral("copy.qm"));
        const TRun resave = qmtool({QStringLiteral("resave"), file, copy}, cap);
        QVERIFY2(resave.exitCode == 0, resave.err.constData());
        // Equal bytes mean that the values were neither clamped nor lost on the way through the
        // reader and the writer.
        QCOMPARE(ReadBytes(copy), stored);
    }

    // On a full disk every write fails with its message and the file that
    // was there stays as it was, byte for byte.
    void fullDisk()
    {
        TFullDisk disk;
        // Comes before any file is made in the folder, since a mount hides what was there.
        if (!disk.Mount())
            QSKIP("mounting a tmpfs is not allowed here (the test needs root)");
        const QString label = disk.dir.filePath(QStringLiteral("old.qm"));
        const QString pdf = disk.dir.filePath(QStringLiteral("old.pdf"));
        const QString ini = disk.dir.filePath(QStringLiteral("QM2.INI"));
        QTemporaryDir work;
        // The new label lies on another disk, because nothing could be created on the full one.
        const QString source = work.filePath(QStringLiteral("new.qm"));
        WriteDesign(source,
                    Text([](TGPLabel& t) { t.SetCaption(QString(3000, QLatin1Char('n'))); }));
        // The old files are written while there is still room. Only their bytes are compared
        // later, so the PDF need not be a real one.
        const QByteArray oldLabel = ReadBytes(QFINDTESTDATA("data/labels/empty.qm"));
        WriteBytes(label, oldLabel);
        WriteBytes(pdf, QByteArray("%PDF-1.4 old"));
        WriteBytes(ini, QByteArray("[Files]\nFile1=a.qm\n"));
        // With the filler the disk now holds four files, the number that must still be there at
        // the end.
        disk.Fill();

        // Three writers are tried in turn: the label file, the PDF and, in this process, the INI
        // file. Each must report its failure and leave the old file alone.
        const TRun resave = qmtool({QStringLiteral("resave"), source, label});
        QCOMPARE(resave.exitCode, 1);
        QVERIFY2(resave.err.contains("Cannot create file"), resave.err.constData());
        QCOMPARE(ReadBytes(label), oldLabel);

        const TRun print = qmtool({QStringLiteral("print"), source, QStringLiteral("--pdf"), pdf});
        QCOMPARE(print.exitCode, 1);
        QVERIFY2(print.err.contains("Unable to write to"), print.err.constData());
        QCOMPARE(ReadBytes(pdf), QByteArray("%PDF-1.4 old"));

        // Constructing the object is expected to succeed; the error is expected from the write.
        qm::TIniFile file(ini);
        QVERIFY_THROWS_EXCEPTION(qm::TIniWriteError,
                                 file.WriteString("Files", "File2", QString(500, 'b')));
        QCOMPARE(ReadBytes(ini), QByteArray("[Files]\nFile1=a.qm\n"));
        // Nothing was left behind beside them.
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
    }

    // The program's own files are replaced where a link stood, never written
    // through it; a label file the user saves through a link keeps the link
    // and gets its target replaced beside itself.
    void symbolicLinks()
    {
        QTemporaryDir dir;
        const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
        WriteBytes(elsewhere, "precious");
        const QString ini = dir.filePath(QStringLiteral("QM2.INI"));
        const QString clip = dir.filePath(QStringLiteral("Clipbrd.tmp"));
        // This target does not exist, so a write through the link would create it and be noticed.
        const QString dangling = dir.filePath(QStringLiteral("never"));
        QVERIFY(QFile::link(elsewhere, ini));
        QVERIFY(QFile::link(dangling, clip));

        // The INI writer meets a link to a real file, and the clipboard file's writer below a
        // dangling one.
        qm::TIniFile(ini).WriteString("Files", "File1", "a.qm");
        qm::TComponent owner;
        qm::TControlHost host;
        auto* shape = new TGLabelShapes(&owner);
        shape->SetParent(&host);
        qm::TGLabelObjectFiler().WriteObjects({shape}, clip);
        QCOMPARE(ReadBytes(elsewhere), QByteArray("precious"));
        QVERIFY(!QFileInfo::exists(dangling));
        for (const QString& own : {ini, clip}) {
            // Checked before the mode, because Mode() would follow a link and report on its
            // target.
            QVERIFY(!QFileInfo(own).isSymLink());
            QCOMPARE(Mode(own), 0600);
        }

        QDir().mkpath(dir.filePath(QStringLiteral("docs")));
        const QString target = dir.filePath(QStringLiteral("docs/real.qm"));
        const QString link = dir.filePath(QStringLiteral("link.qm"));
        WriteBytes(target, "old");
        // A relative target counts from the link's own folder, not from the folder qmtool is
        // started in.
        QVERIFY(QFile::link(QStringLiteral("docs/real.qm"), link)); // relative, as users make them
        const QString source = dir.filePath(QStringLiteral("source.qm"));
        WriteDesign(source, Shape(stEllipse, [](TGLabelShapes&) {}));
        const TRun resave = qmtool({QStringLiteral("resave"), source, link});
        QCOMPARE(resave.exitCode, 0);
        // The link survives and its target has the new contents. One entry in docs means that no
        // work file stayed beside the target.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(ReadBytes(target), ReadBytes(source));
        QCOMPARE(
            QDir(dir.filePath(QStringLiteral("docs"))).entryList(QDir::Files | QDir::Hidden).size(),
            1);
    }

    // Failures say what happened, and nothing else comes first.
    void messages_data()
    {
        // LABEL, HUGE and DIR are placeholders, since the temporary folder is known only once the
        // test runs. `env` is empty or one NAME=value pair.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("env");
        QTest::addColumn<QByteArray>("said");
        QTest::newRow("spooler down")
            << QStringList{"print", "LABEL", "--printer", "QuillmarkPDF"}
            << "CUPS_SERVER=127.0.0.1:1"
            << QByteArray("The printer spooler cannot be reached to print to \"QuillmarkPDF\".");
        QTest::newRow("PDF folder missing")
            << QStringList{"print", "LABEL", "--pdf", "DIR/none/x.pdf"} << ""
            << QByteArray(
                   "Unable to write to \"DIR/none/x.pdf\".\r\nThe folder DIR/none does not exist.");
        QTest::newRow("label of 1e9 inches")
            << QStringList{"render", "HUGE", "--png", "DIR/x.png"} << ""
            << QByteArray("The label layout's measurements are not valid.");
    }

    void messages()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, env);
        QFETCH(QByteArray, said);
        QTemporaryDir dir;
        const QString label = dir.filePath(QStringLiteral("label.qm"));
        WriteDesign(label, Shape(stRectangle, [](TGLabelShapes&) {}));
        const QString huge = dir.filePath(QStringLiteral("huge.qm"));
        {
            qm::TComponent owner;
            qm::TControlHost host;
            qm::TLabelLayout layout = qm::DefaultLabelLayout();
            // The filer writes this width without complaint; the refusal must come when qmtool
            // reads the file.
            layout.LabelWidth = 1e9;
            qm::TGLabelObjectFiler().WriteLabelFile(&host, huge, layout);
        }
        for (QString& a : args)
            a = a.replace(QStringLiteral("LABEL"), label)
                    .replace(QStringLiteral("HUGE"), huge)
                    .replace(QStringLiteral("DIR"), dir.path());
        // Replaces DIR wherever it occurs in the message, in the file system's encoding, because
        // the result is compared as bytes.
        said.replace("DIR", QFile::encodeName(dir.path()));
        QProcessEnvironment extra;
        // Split at the first equals sign only, so the value may contain more of them.
        if (!env.isEmpty())
            extra.insert(env.section(QLatin1Char('='), 0, 0), env.section(QLatin1Char('='), 1));
        const TRun run = qmtool(args, 0, extra);
        QCOMPARE(run.exitCode, 1);
        // The platform's own notice about its runtime folder aside, the
        // message is all that is said.
        QStringList lines = QString::fromUtf8(run.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Only line feeds were split on, so the carriage return inside the PDF message stays and
        // the joined text can match it exactly.
        lines.removeIf(
            [](const QString& l) { return l.startsWith(QLatin1String("QStandardPaths:")); });
        QCOMPARE(lines.join(QLatin1Char('\n')).toUtf8(), said);
    }

    // qmtool decides the kind of file by its name, as the program does: a
    // label file cut after its objects is damaged, unless --transfer says
    // it is a transfer file.
    void fileKindByName()
    {
        QTemporaryDir dir;
        const QString label = dir.filePath(QStringLiteral("cut.qm"));
        const QString transfer = dir.filePath(QStringLiteral("objects.tmp"));
        {
            qm::TComponent o;
            qm::TControlHost h;
            auto* s = new TGLabelShapes(&o);
            s->SetName(QStringLiteral("Component0"));
            s->SetParent(&h);
            // Writes the objects without a layout after them, which is all that a transfer file
            // holds and too little for a label file.
            qm::TGLabelObjectFiler().WriteObjects({s}, transfer);
        }
        // QFile::copy() does not overwrite, so the name has to be free. Afterwards both names hold
        // the same bytes and only the name differs.
        QFile::remove(label);
        QVERIFY(QFile::copy(transfer, label));
        const TRun dump = qmtool({QStringLiteral("dump"), label});
        QCOMPARE(dump.exitCode, 1);
        QVERIFY2(dump.err.endsWith("Stream read error\n"), dump.err.constData());
        const TRun print = qmtool({QStringLiteral("print"), label, QStringLiteral("--pdf"),
                                   dir.filePath(QStringLiteral("x.pdf"))});
        QCOMPARE(print.exitCode, 1);
        // The damage must be found before any output file appears.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("x.pdf"))));
        const TRun asTransfer =
            qmtool({QStringLiteral("dump"), QStringLiteral("--transfer"), label});
        QCOMPARE(asTransfer.exitCode, 0);
        QVERIFY(asTransfer.out.contains("\"kind\": \"transfer\""));
        // The .tmp name is enough by itself; no option is needed.
        QCOMPARE(qmtool({QStringLiteral("dump"), transfer}).exitCode, 0);
    }

    // The user folder and the program's files in it are the user's alone;
    // label files keep the user's umask.
    void permissions()
    {
        QTemporaryDir base;
        // Neither of these two folder levels exists yet, so the mode checked below is the one
        // given when the program creates the folder.
        const QString home = base.filePath(QStringLiteral("new/home"));
        const QByteArray suiteHome = qgetenv("QUILLMARK_HOME");
        qputenv("QUILLMARK_HOME", QFile::encodeName(home));
        // A failing check returns early; the guard puts the suite's own folder back in that case
        // too.
        const auto restore = qScopeGuard([&] { qputenv("QUILLMARK_HOME", suiteHome); });
        // The mask is fixed so that the expected modes do not depend on who runs the test: 0666
        // without 022 is 0644. It applies to the whole process and is put back before the first
        // check that could return.
        const mode_t old = ::umask(022);
        const QString user = qm::UserDirectory();
        qm::TIniFile(qm::PreferencesFileName()).WriteString("Files", "File1", "a.qm");
        // UserDirectory() ends in a separator, so the name can be appended directly.
        const QString label = user + QStringLiteral("mine.qm");
        WriteDesign(label, Shape(stRectangle, [](TGLabelShapes&) {}));
        ::umask(old);
        QCOMPARE(Mode(user), 0700);
        // The mask alone would have allowed 0644, so the program must narrow its own file itself.
        QCOMPARE(Mode(qm::PreferencesFileName()), 0600);
        QCOMPARE(Mode(label), 0644);
    }
};

QM_TEST_MAIN(TestRobustness)
#include "tst_robustness.moc"
