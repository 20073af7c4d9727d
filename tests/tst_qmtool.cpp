// qmtool as a user runs it: dump prints the layout and objects of a label or
// transfer file as JSON, resave writes the same kind of file back byte for
// byte, picture makes a label file of one picture, and a bad file ends with
// the reader's message and a non-zero status.
#include "PdfTestSupport.h"
#include "TestSupport.h"
#include "ToolTestSupport.h"

#include "document/TGLabelObjectFiler.h"
#include "document/TLabelLayout.h"
#include "objects/LabelObjects.h"
#include "objects/PictureFile.h"
#include "objects/TGCounterLabel.h"
#include "objects/TGImage.h"
#include "objects/TGLabelShapes.h"
#include "objects/TGLineShape.h"
#include "objects/TGMultiLineLabel.h"
#include "objects/TGPLabel.h"
#include "objects/TGSymbolLabel.h"
#include "objects/TPictureView.h"
#include "objects/TSuperShape.h"
#include "platform/Colors.h"
#include "platform/ControlHost.h"

#include <QDir>
#include <QImage>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

using qmtest::ReadBytes;
using qmtest::WriteBytes;

using qmtest::qmtool;
using qmtest::TRun;

// A new object of class T in panel, owned by owner, named name.
template <class T> T* InPanel(qm::TComponent& owner, qm::TControlHost& panel, const char* name)
{
    auto* object = new T(&owner);
    object->SetName(QString::fromLatin1(name));
    object->SetParent(&panel);
    return object;
}

} // namespace

class TestQmtool : public QObject
{
    Q_OBJECT
private slots:
    void dumpAndResaveLabelFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Plain.QM"));
        qm::TLabelLayout layout = qm::DefaultLabelLayout();
        layout.LayoutName = QStringLiteral("Avery 5195 Return Address");
        layout.ArtName = QStringLiteral("AV5196.BMP");
        layout.CentreGapAcross = 0.125;
        // Nothing is put on the panel, so the file carries a layout and no objects, which the
        // empty objects array confirms further down.
        qm::TControlHost panel;
        qm::TGLabelObjectFiler().WriteLabelFile(&panel, file, layout);

        const TRun dump = qmtool({QStringLiteral("dump"), file});
        QCOMPARE(dump.exitCode, 0);
        const QJsonObject root = QJsonDocument::fromJson(dump.out).object();
        QCOMPARE(root.value(QStringLiteral("kind")).toString(), QStringLiteral("label"));
        const QJsonObject l = root.value(QStringLiteral("layout")).toObject();
        QCOMPARE(l.value(QStringLiteral("LayoutName")).toString(), layout.LayoutName);
        // LabelWidth and NumberDown are not set above, so these values come from
        // DefaultLabelLayout. The width has single precision: 2.65f widened to double is about
        // 2.6500000954, too far from 2.65 for QCOMPARE. The gap of 0.125 is exact in both types
        // and needs no such cast.
        QCOMPARE(l.value(QStringLiteral("LabelWidth")).toDouble(), double(2.65f));
        QCOMPARE(l.value(QStringLiteral("NumberDown")).toInt(), 10);
        QCOMPARE(l.value(QStringLiteral("CentreGapAcross")).toDouble(), 0.125);
        QCOMPARE(l.value(QStringLiteral("ArtName")).toString(), QStringLiteral("AV5196.BMP"));
        QVERIFY(root.value(QStringLiteral("objects")).toArray().isEmpty());

        const QString copy = dir.filePath(QStringLiteral("Copy.QM"));
        const TRun resave = qmtool({QStringLiteral("resave"), file, copy});
        QCOMPARE(resave.exitCode, 0);
        // Comparing whole files also covers the layout fields that the dump checks above leave
        // out.
        QCOMPARE(ReadBytes(copy), ReadBytes(file));
    }

    void shapesRoundTrip()
    {
        // A design of every shape kind, written by the program itself.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Shapes.QM"));
        {
            qm::RegisterLabelObjects();
            qm::TComponent owner;
            qm::TControlHost panel;
            auto* rect = InPanel<TGLabelShapes>(owner, panel, "Special1");
            rect->SetBounds(10, 20, 100, 50);
            rect->Brush().SetColor(qm::clRed);
            auto* round = InPanel<TGLabelShapes>(owner, panel, "Special2");
            round->SetShape(stRoundRect);
            round->SetRoundPerc(40);
            round->Pen().SetWidth(3);
            auto* line = InPanel<TGLineShape>(owner, panel, "Special3");
            line->SetLineStyle(stAngleSlopingUp);
            line->SetBounds(0, 0, 80, 40);
            auto* text = InPanel<TGPLabel>(owner, panel, "Special4");
            text->SetBounds(120, 10, 100, 30);
            text->SetCaption(QStringLiteral("Hello"));
            text->SetDepthHighlight(2);
            text->SetDirectionHighlight(hdright);
            text->SetAngle(180);
            // A turned text stored wider than high: reading sets its angle
            // after its size, and nothing is painted, so it keeps its size.
            auto* turned = InPanel<TGPLabel>(owner, panel, "Special5");
            turned->SetAngle(90);
            turned->SetBounds(200, 5, 90, 30); // wider than high, as a user may size it
            qm::TGLabelObjectFiler().WriteLabelFile(&panel, file, qm::DefaultLabelLayout());
        }
        const TRun dump = qmtool({QStringLiteral("dump"), file});
        QCOMPARE(dump.exitCode, 0);
        const QJsonArray objects = QJsonDocument::fromJson(dump.out).object().value(QStringLiteral("objects")).toArray();
        QCOMPARE(objects.size(), 5);
        const QJsonObject first = objects[0].toObject();
        QCOMPARE(first.value(QStringLiteral("class")).toString(), QStringLiteral("TGLabelShapes"));
        QCOMPARE(first.value(QStringLiteral("name")).toString(), QStringLiteral("Component0"));
        const QJsonObject props = first.value(QStringLiteral("properties")).toObject();
        QCOMPARE(props.value(QStringLiteral("Left")).toInt(), 10);
        QCOMPARE(props.value(QStringLiteral("Brush")).toObject().value(QStringLiteral("Color")).toString(),
                 QStringLiteral("clRed"));
        QCOMPARE(objects[1].toObject().value(QStringLiteral("properties")).toObject().value(QStringLiteral("Shape")).toString(),
                 QStringLiteral("stRoundRect"));
        QCOMPARE(objects[2].toObject().value(QStringLiteral("properties")).toObject().value(QStringLiteral("LineStyle")).toString(),
                 QStringLiteral("stAngleSlopingUp"));
        const QJsonObject text = objects[3].toObject().value(QStringLiteral("properties")).toObject();
        QCOMPARE(text.value(QStringLiteral("Caption")).toString(), QStringLiteral("Hello"));
        QCOMPARE(text.value(QStringLiteral("DirectionHighlight")).toString(), QStringLiteral("hdright"));
        QCOMPARE(text.value(QStringLiteral("Angle")).toInt(), 180);
        // A held object's own Name is one of its properties.
        QCOMPARE(text.value(QStringLiteral("Font")).toObject().value(QStringLiteral("Name")).toString(),
                 QStringLiteral("Arial"));
        QVERIFY(!text.contains(QStringLiteral("Name")));
        const QJsonObject turned = objects[4].toObject().value(QStringLiteral("properties")).toObject();
        QCOMPARE(turned.value(QStringLiteral("Angle")).toInt(), 90);
        QCOMPARE(turned.value(QStringLiteral("Width")).toInt(), 90);
        QCOMPARE(turned.value(QStringLiteral("Height")).toInt(), 30);
        // Written back, the file is the same byte for byte, names included:
        // the reader's Component names are not what the header carries.
        const QString copy = dir.filePath(QStringLiteral("Copy.QM"));
        QCOMPARE(qmtool({QStringLiteral("resave"), file, copy}).exitCode, 0);
        QByteArray expected = ReadBytes(file);
        for (int i = 1; i <= 5; ++i)
            expected.replace(QByteArray("\x08Special") + QByteArray::number(i),
                             QByteArray("\x0A" "Component") + QByteArray::number(i - 1));
        QCOMPARE(ReadBytes(copy), expected);

        // Rendered, the design shows its objects and no selection marks.
        const QString png = dir.filePath(QStringLiteral("shapes.png"));
        QCOMPARE(qmtool({QStringLiteral("render"), file, QStringLiteral("--png"), png}).exitCode, 0);
        const QImage image(png);
        QCOMPARE(image.size(), QSize(254, 96));
        QCOMPARE(QColor(image.pixel(50, 40)), QColor(Qt::red));  // inside the red rectangle
        QCOMPARE(QColor(image.pixel(10, 40)), QColor(Qt::black)); // its left outline
        QCOMPARE(QColor(image.pixel(8, 18)), QColor(Qt::white));  // where a mark would stand
    }

    // Reading lays no text out, whatever its kind: a turned or opaque text
    // keeps the size it was stored with, in the dump and in the file resaved.
    void readKeepsStoredSizes_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<QSize>("size");
        QTest::newRow("opaque, up") << 90 << false << QSize(30, 90);
        QTest::newRow("opaque, down, wide") << 270 << false << QSize(90, 30);
        QTest::newRow("opaque, level, tall") << 0 << false << QSize(40, 70);
        QTest::newRow("transparent, up") << 90 << true << QSize(30, 90);
    }
    void readKeepsStoredSizes()
    {
        QFETCH(int, angle);
        QFETCH(bool, transparent);
        QFETCH(QSize, size);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Turned.QM"));
        {
            qm::RegisterLabelObjects();
            qm::TComponent owner;
            qm::TControlHost panel;
            auto* text = new TGPLabel(&owner);
            text->SetName(QStringLiteral("Component0"));
            text->SetParent(&panel);
            text->SetCaption(QStringLiteral("Up"));
            text->SetAngle(angle);
            text->SetTransparent(transparent);
            text->SetBounds(20, 4, size.width(), size.height());
            qm::TGLabelObjectFiler().WriteLabelFile(&panel, file, qm::DefaultLabelLayout());
        }
        const TRun dump = qmtool({QStringLiteral("dump"), file});
        QCOMPARE(dump.exitCode, 0);
        const QJsonObject props = QJsonDocument::fromJson(dump.out)
                                      .object()
                                      .value(QStringLiteral("objects"))
                                      .toArray()[0]
                                      .toObject()
                                      .value(QStringLiteral("properties"))
                                      .toObject();
        QCOMPARE(QSize(props.value(QStringLiteral("Width")).toInt(),
                       props.value(QStringLiteral("Height")).toInt()),
                 size);
        QCOMPARE(props.value(QStringLiteral("Transparent")).toString(),
                 transparent ? QStringLiteral("True") : QStringLiteral("False"));
        const QString copy = dir.filePath(QStringLiteral("Copy.QM"));
        QCOMPARE(qmtool({QStringLiteral("resave"), file, copy}).exitCode, 0);
        QCOMPARE(ReadBytes(copy), ReadBytes(file));
    }

    // Counters and symbols: dump shows their own properties, resave writes
    // them back byte for byte, render shows the number and the symbol.
    void countersAndSymbols()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Numbered.QM"));
        {
            qm::RegisterLabelObjects();
            qm::TComponent owner;
            qm::TControlHost panel;
            auto* counter = InPanel<TGCounterLabel>(owner, panel, "Component0");
            counter->SetBounds(10, 10, 120, 22);
            counter->SetTextBefore(QStringLiteral("No. "));
            counter->SetTextAfter(QStringLiteral("/A"));
            counter->SetLeadingZeros(3);
            counter->SetRepeatEach(3);
            counter->SetStartingnumber(7);
            counter->Font().SetSize(12);
            auto* symbol = InPanel<TGSymbolLabel>(owner, panel, "Component1");
            symbol->SetBounds(160, 20, 35, 39);
            symbol->SetCaption(QStringLiteral("l"));
            qm::TGLabelObjectFiler().WriteLabelFile(&panel, file, qm::DefaultLabelLayout());
        }
        const TRun dump = qmtool({QStringLiteral("dump"), file});
        QCOMPARE(dump.exitCode, 0);
        const QJsonArray objects = QJsonDocument::fromJson(dump.out).object().value(QStringLiteral("objects")).toArray();
        QCOMPARE(objects.size(), 2);
        QCOMPARE(objects[0].toObject().value(QStringLiteral("class")).toString(), QStringLiteral("TGCounterLabel"));
        const QJsonObject counter = objects[0].toObject().value(QStringLiteral("properties")).toObject();
        QCOMPARE(counter.value(QStringLiteral("Caption")).toString(), QStringLiteral("No. 007/A"));
        QCOMPARE(counter.value(QStringLiteral("TextBefore")).toString(), QStringLiteral("No. "));
        QCOMPARE(counter.value(QStringLiteral("Startingnumber")).toInt(), 7);
        QCOMPARE(counter.value(QStringLiteral("RepeatEach")).toInt(), 3);
        QCOMPARE(counter.value(QStringLiteral("LeadingZeros")).toInt(), 3);
        QCOMPARE(objects[1].toObject().value(QStringLiteral("class")).toString(), QStringLiteral("TGSymbolLabel"));
        const QJsonObject symbol = objects[1].toObject().value(QStringLiteral("properties")).toObject();
        QCOMPARE(symbol.value(QStringLiteral("Caption")).toString(), QStringLiteral("l"));
        QCOMPARE(symbol.value(QStringLiteral("Font")).toObject().value(QStringLiteral("Name")).toString(),
                 QStringLiteral("WingDings"));

        const QString copy = dir.filePath(QStringLiteral("Copy.QM"));
        QCOMPARE(qmtool({QStringLiteral("resave"), file, copy}).exitCode, 0);
        QCOMPARE(ReadBytes(copy), ReadBytes(file));

        // At 150 % the symbol is a filled disc, not the letter l.
        const QString png = dir.filePath(QStringLiteral("numbered.png"));
        QCOMPARE(qmtool({QStringLiteral("render"), file, QStringLiteral("--png"), png, QStringLiteral("--zoom"),
                         QStringLiteral("150")})
                     .exitCode,
                 0);
        const QImage image(png);
        QFile::copy(png, QDir::temp().filePath(QStringLiteral("qm_numbered_150.png")));
        QRect disc;
        for (int y = 30; y < 90; ++y)
            for (int x = 240; x < 300; ++x)
                if (qGray(image.pixel(x, y)) < 100)
                    disc = disc.united(QRect(x, y, 1, 1));
        QVERIFY(!disc.isEmpty());
        QVERIFY2(std::abs(disc.width() - disc.height()) <= 3,
                 qPrintable(QStringLiteral("%1 x %2").arg(disc.width()).arg(disc.height())));
    }

    // Texts Windows-1252 cannot hold, in every place a design keeps text,
    // survive the file: stored as UTF-8, shown whole by dump, written back
    // byte for byte, and printed as text.
    void textsBeyondWindows1252()
    {
        const QString greek = QString::fromUtf8("Καλημέρα κόσμε");
        const QString cyrillic = QString::fromUtf8("Привет, мир");
        const QString cjk = QString::fromUtf8("日本語のラベル 😀");
        const QString before = QString::fromUtf8("№ ");
        const QString after = QString::fromUtf8(" Ω");
        const QString hint = QString::fromUtf8("Подсказка");
        const QString texture = QString::fromUtf8("/home/ana/Текстуры/кирпич.bmp");
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Unicode.QM"));
        {
            qm::RegisterLabelObjects();
            qm::TComponent owner;
            qm::TControlHost panel;
            auto* text = InPanel<TGPLabel>(owner, panel, "Component0");
            text->SetBounds(10, 5, 230, 24);
            text->SetCaption(greek);
            text->SetHint(hint);
            auto* lines = InPanel<TGMultiLineLabel>(owner, panel, "Component1");
            lines->SetBounds(10, 30, 230, 40);
            lines->Items().SetLines({cyrillic, cjk});
            auto* counter = InPanel<TGCounterLabel>(owner, panel, "Component2");
            counter->SetBounds(10, 70, 120, 22);
            counter->SetTextBefore(before);
            counter->SetTextAfter(after);
            auto* shape = InPanel<TSuperShape>(owner, panel, "Component3");
            shape->SetBounds(200, 70, 20, 20);
            shape->SetLastBitmapFileNameandPath(texture);
            qm::TGLabelObjectFiler().WriteLabelFile(&panel, file, qm::DefaultLabelLayout());
        }
        const QByteArray bytes = ReadBytes(file);
        for (const QString& t : {greek, cyrillic, cjk, before, after, hint, texture}) {
            const QByteArray utf8 = t.toUtf8();
            QByteArray stored("\x14");
            for (int i = 0; i < 4; ++i)
                stored += char((utf8.size() >> (8 * i)) & 0xFF);
            QVERIFY2(bytes.contains(stored + utf8), qPrintable(t));
        }

        const TRun dump = qmtool({QStringLiteral("dump"), file});
        QCOMPARE(dump.exitCode, 0);
        const QJsonArray objects =
            QJsonDocument::fromJson(dump.out).object().value(QStringLiteral("objects")).toArray();
        QCOMPARE(objects.size(), 4);
        auto props = [&](int i) {
            return objects[i].toObject().value(QStringLiteral("properties")).toObject();
        };
        QCOMPARE(props(0).value(QStringLiteral("Caption")).toString(), greek);
        QCOMPARE(props(0).value(QStringLiteral("Hint")).toString(), hint);
        QCOMPARE(props(1)
                     .value(QStringLiteral("Items"))
                     .toObject()
                     .value(QStringLiteral("Strings"))
                     .toArray(),
                 QJsonArray({cyrillic, cjk}));
        QCOMPARE(props(2).value(QStringLiteral("TextBefore")).toString(), before);
        QCOMPARE(props(2).value(QStringLiteral("TextAfter")).toString(), after);
        QCOMPARE(props(3).value(QStringLiteral("LastBitmapFileNameandPath")).toString(), texture);

        const QString copy = dir.filePath(QStringLiteral("Copy.QM"));
        QCOMPARE(qmtool({QStringLiteral("resave"), file, copy}).exitCode, 0);
        QCOMPARE(ReadBytes(copy), bytes);

        // Printed, the Greek and Cyrillic texts are text in the PDF.
        const QString pdf = dir.filePath(QStringLiteral("unicode.pdf"));
        QCOMPARE(qmtool({QStringLiteral("print"), file, QStringLiteral("--pdf"), pdf,
                         QStringLiteral("--labels"), QStringLiteral("1")})
                     .exitCode,
                 0);
        int status = -1;
        const QString printed =
            printtest::RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}, &status);
        QCOMPARE(status, 0);
        for (const QString& t : {greek, cyrillic})
            QVERIFY2(printed.contains(t), qPrintable(printed));
        // The counter's narrow blanks may not come out as blanks.
        QVERIFY2(QString(printed).remove(QLatin1Char(' ')).contains(QString::fromUtf8("№1Ω")),
                 qPrintable(printed));
    }

    void resaveTransferFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Clipbrd.tmp"));
        // The length is given because the data holds a zero byte, at which a QByteArray made from
        // a plain C string would stop.
        WriteBytes(file, QByteArray("\x01\x00", 2));
        const TRun dump = qmtool({QStringLiteral("dump"), file});
        QCOMPARE(dump.exitCode, 0);
        const QJsonObject root = QJsonDocument::fromJson(dump.out).object();
        QCOMPARE(root.value(QStringLiteral("kind")).toString(), QStringLiteral("transfer"));
        // A transfer file has no layout, and the key is left out altogether rather than written
        // empty.
        QVERIFY(!root.contains(QStringLiteral("layout")));
        const QString copy = dir.filePath(QStringLiteral("copy.tmp"));
        QCOMPARE(qmtool({QStringLiteral("resave"), file, copy}).exitCode, 0);
        QCOMPARE(ReadBytes(copy), QByteArray("\x01\x00", 2));
    }

    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QByteArray empty = ReadBytes(QFINDTESTDATA("data/labels/empty.qm"));
        QTest::newRow("first byte not a list") << QByteArray("\x05", 1) << "Invalid property value";
        QTest::newRow("no signature") << QByteArray("\x01TPX0", 5) << "Invalid stream format";
        QTest::newRow("ends inside the layout") << empty.left(60) << "Stream read error";
        QTest::newRow("ends in a record") << QByteArray("\x01TPF0\x0dTGLabel", 13) << "Stream read error";
        QTest::newRow("unknown class") << QByteArray("\x01TPF0\x05TForm\x01x\x00\x00\x00", 15)
                                       << "Class TForm not found";
        // The rectangle reads; the second object's class the program does not have.
        QTest::newRow("fixture with a foreign class")
            << ReadBytes(QFINDTESTDATA("data/labels/two-objects.qm")) << "Class TTestAllKinds not found";
    }
    void badFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("bad.qm"));
        WriteBytes(file, bytes);
        for (const QStringList& args : {QStringList{QStringLiteral("dump"), file},
                                        QStringList{QStringLiteral("resave"), file, dir.filePath("out.qm")}}) {
            const TRun r = qmtool(args);
            QVERIFY2(r.exitCode != 0, qPrintable(args.first()));
            QCOMPARE(r.LastErrorLine(), message);
            QVERIFY(r.out.isEmpty());
        }
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("out.qm"))));
    }

    void renderLabel_data()
    {
        QTest::addColumn<QStringList>("zoom");
        QTest::addColumn<QSize>("size");
        // An empty option list checks the default, which must equal 100 %. The other sizes scale
        // from it: 254 by 96 times 1.5 is 381 by 144, and half of it is 127 by 48.
        QTest::newRow("100 %") << QStringList() << QSize(254, 96);
        QTest::newRow("150 %") << QStringList{"--zoom", "150"} << QSize(381, 144);
        QTest::newRow("50 %") << QStringList{"--zoom", "50"} << QSize(127, 48);
    }
    void renderLabel()
    {
        QFETCH(QStringList, zoom);
        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("label.png"));
        const TRun r = qmtool(QStringList{QStringLiteral("render"), QFINDTESTDATA("data/labels/empty.qm"),
                                          QStringLiteral("--png"), png} + zoom);
        QCOMPARE(r.exitCode, 0);
        const QImage image(png);
        QTEST(image.size(), "size");
        // White label, dotted outline along the top, rounded corner left white.
        QCOMPARE(QColor(image.pixel(image.width() / 2, image.height() / 2)), QColor(Qt::white));
        int black = 0;
        // Skips 20 pixels at either end to stay clear of the rounded corners. The mask drops the
        // alpha byte, so only the colour decides what counts as black.
        for (int x = 20; x < image.width() - 20; ++x)
            black += (image.pixel(x, 0) & 0xFFFFFF) == 0;
        // The outline is dotted, so only part of the row is black. At 100 % the loop looks at 214
        // pixels, and at least 72 of them must be black.
        QVERIFY(black > (image.width() - 40) / 3);
        QCOMPARE(QColor(image.pixel(0, 0)), QColor(Qt::white));
    }

    // picture: a label file of one picture object, as "Load Image From
    // Disk" loads the file, sized to the picture; read back by the program.
    void pictureLabelFile_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("size");
        QTest::newRow("emf") << "pictures/emf/poi-wrench.emf"
                             << "enhanced metafile" << QSize(224, 136);
        QTest::newRow("placeable wmf") << "pictures/wmf/pillow-drawing.wmf"
                                       << "metafile" << QSize(0, 0);
        QTest::newRow("bmp") << "pictures/bmp/bmpsuite-g-rgb24.bmp"
                             << "bitmap" << QSize(127, 64);
        QTest::newRow("gif, smaller than a dragged object")
            << "pictures/gif/made-4x2-transparent.gif"
            << "bitmap" << QSize(4, 2);
    }
    void pictureLabelFile()
    {
        QFETCH(QString, picture);
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        QTemporaryDir dir;
        const QString source = QFINDTESTDATA(QStringLiteral("data/") + picture);
        qm::TPicture expected;
        QVERIFY(qm::LoadPictureFile(source, expected));
        if (size.isEmpty()) {
            qm::TPictureView view;
            view.SetPicture(expected);
            size = view.NaturalSize(96);
        }
        // A layout of the catalogue, by its name in another case.
        const TRun catalogue =
            qmtool({QStringLiteral("catalogue"), QStringLiteral("dump"),
                    QCoreApplication::applicationDirPath() + QStringLiteral("/QM2TPL.dat")});
        const QString layoutName = QJsonDocument::fromJson(catalogue.out)
                                       .object()
                                       .value(QStringLiteral("records"))
                                       .toArray()
                                       .at(4)
                                       .toObject()
                                       .value(QStringLiteral("LayoutName"))
                                       .toString();
        QVERIFY(!layoutName.isEmpty());
        const QString file = dir.filePath(QStringLiteral("one picture.qm"));
        const TRun r = qmtool({QStringLiteral("picture"), source, file, QStringLiteral("--layout"),
                               layoutName.toUpper()});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains(kind.toUtf8()), r.out.constData());

        qm::TComponent owner;
        qm::TControlHost panel;
        qm::TLabelLayout layout;
        const auto objects = qm::TGLabelObjectFiler().ReadLabelFile(&owner, &panel, layout, file);
        QCOMPARE(layout.LayoutName, layoutName);
        QCOMPARE(objects.size(), std::size_t(1));
        auto* image = dynamic_cast<TGImage*>(objects.front());
        QVERIFY(image);
        QCOMPARE(image->Picture(), expected);
        QCOMPARE(QRect(image->Left(), image->Top(), image->Width(), image->Height()),
                 QRect(QPoint(0, 0), size));
        QVERIFY(image->Stretch() && !image->AutoSize());
    }

    void pictureRefusals_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("message");
        QTest::newRow("no picture")
            << QByteArray("plain words\n") << QStringList() << "Error loading file!";
        QTest::newRow("draws nothing")
            << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>")
            << QStringList() << "Quillmark cannot draw the contents of this picture.";
        QTest::newRow("unknown layout")
            << ReadBytes(QFINDTESTDATA("data/pictures/gif/made-4x2-transparent.gif"))
            << QStringList{"--layout", "No Such Stock"} << "qmtool: no layout named";
    }
    void pictureRefusals()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, options);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("picture.svg"));
        WriteBytes(source, bytes);
        const QString file = dir.filePath(QStringLiteral("out.qm"));
        const TRun r = qmtool(QStringList{QStringLiteral("picture"), source, file} + options);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.LastErrorLine().startsWith(message), qPrintable(r.LastErrorLine()));
        QVERIFY(!QFile::exists(file));
    }

    void missingFileAndUsage()
    {
        const TRun missing = qmtool({QStringLiteral("dump"), QStringLiteral("/nonexistent/x.qm")});
        QCOMPARE(missing.exitCode, 1);
        QCOMPARE(missing.LastErrorLine(), QStringLiteral("Cannot open file /nonexistent/x.qm"));
        const TRun nothing = qmtool({});
        QCOMPARE(nothing.exitCode, 2);
        QVERIFY(nothing.LastErrorLine().contains(QStringLiteral("version")));
    }

    // Both programs tell their version, the project's, and their help, on
    // standard output and with status 0; quillmark does so without a display.
    void versionAndHelp_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected"); // the whole output, or a line of it
        const QString version = QStringLiteral(QM_VERSION);
        QTest::newRow("qmtool --version")
            << "qmtool" << QStringList{"--version"} << "qmtool " + version + "\n";
        QTest::newRow("qmtool --help")
            << "qmtool" << QStringList{"--help"} << "  --version         the version";
        QTest::newRow("quillmark --version")
            << "quillmark" << QStringList{"--version"} << "quillmark " + version + "\n";
        QTest::newRow("quillmark -v, after a file")
            << "quillmark" << QStringList{"a.qm", "-v"} << "quillmark " + version + "\n";
        QTest::newRow("quillmark --help")
            << "quillmark" << QStringList{"--help"} << "Usage: quillmark [OPTION] [FILE.qm...]";
    }
    void versionAndHelp()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // No display to connect to: a program that tried would fail.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"),
                   program == QLatin1String("quillmark") ? "xcb" : "offscreen");
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + program, args);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        if (expected.endsWith(QLatin1Char('\n')))
            QCOMPARE(out, expected);
        else
            QVERIFY2(out.split(QLatin1Char('\n')).contains(expected), qPrintable(out));
    }

    // An option quillmark does not know ends it with a word on stderr and
    // status 2, before any window; Qt's own options are not taken for one.
    void unknownOptionIsRefused()
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("CUPS_SERVER"), QStringLiteral("/nonexistent/cups.sock"));
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/quillmark"),
                {QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("--frobnicate")});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 2);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("quillmark: unknown option --frobnicate\n")), qPrintable(err));
        QVERIFY(!err.contains(QLatin1String("-style")));
    }
};

// The include after this line brings in the code moc generates for the class. It is needed because
// a Q_OBJECT class is defined in a source file here, and it must come after the class definition.
QM_TEST_MAIN(TestQmtool)
#include "tst_qmtool.moc"
