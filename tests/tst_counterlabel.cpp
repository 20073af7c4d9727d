// The counter object: its number formatting, the sequence a print run
// drives (repeats, restarts, the wrap past the highest 32-bit value), the
// counter dialog from the object's menu and from the counter tool, label
// files with counters written back byte for byte, and a real print run whose
// PDF shows the numbers on the labels.
#define QTEST_QPA_MOUSE_HANDLING
#include "PrintingTestSupport.h"
#include "SurfaceTestSupport.h"
#include "TestSupport.h"

#include "document/TFineTuning.h"
#include "document/TGLabelObjectFiler.h"
#include "document/TLabelLayout.h"
#include "objects/LabelObjects.h"
#include "objects/TGCounterLabel.h"
#include "objects/TGetCounter.h"
#include "objects/TGLabelShapes.h"
#include "objects/TGPLabel.h"
#include "platform/HelpViewer.h"
#include "platform/MainForm.h"
#include "platform/Screen.h"
#include "platform/TDialogButtonBar.h"
#include "platform/TextMetrics.h"
#include "platform/TSpinEdit.h"
#include "platform/WhatsThis.h"
#include "printing/TPrintJob.h"
#include "report/TReport.h"
#include "report/TReportPrinter.h"
#include "tool/PrintCommand.h"

#include <climits>
#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextStream>

using namespace qm;
using qmtest::TSurface;

namespace {

using qmtest::MenuItem;

// Types Text into a field as a user does: select all, then type over it.
void TypeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// A label file of one counter on a 3 x 2 sheet of 2 x 1 inch labels.
void WriteCounterFile(const QString& file, const QString& before, int start, int repeat, int zeros,
                      const QString& after)
{
    TSurface s;
    auto* c = s.Add<TGCounterLabel>(10, 10, 160, 40);
    c->SetName(QStringLiteral("Component0"));
    c->SetTextBefore(before);
    c->SetTextAfter(after);
    c->SetStartingnumber(start);
    c->SetRepeatEach(repeat);
    c->SetLeadingZeros(zeros);
    c->Font().SetSize(14);
    // Shown first, as a design is before it is saved: the text settles its height.
    s.Image();
    TGLabelObjectFiler().WriteLabelFile(&s.panel, file, printtest::GridLayout(3, 2));
}

// The words pdftotext finds on every page of a PDF with their boxes (points).
QStringList PdfWordBoxes(const QString& pdf)
{
    const QString html = printtest::RunTool(QStringLiteral("pdftotext"),
                                            {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QStringList words;
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(m.captured(5))
                     .arg(m.captured(1).toDouble(), 0, 'f', 2)
                     .arg(m.captured(2).toDouble(), 0, 'f', 2)
                     .arg(m.captured(3).toDouble(), 0, 'f', 2)
                     .arg(m.captured(4).toDouble(), 0, 'f', 2);
    }
    return words;
}

} // namespace

class TestCounterLabel : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString File(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        Screen().SetPixelsPerInch(96);
        RegisterLabelObjects();
    }

    void formatting_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("zeros");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("caption");
        QTest::newRow("42, 5 digits") << 42 << 5 << ""
                                      << ""
                                      << "00042";
        QTest::newRow("more digits than asked") << 123456 << 5 << ""
                                                << ""
                                                << "123456";
        QTest::newRow("negative, sign before the zeros") << -42 << 5 << ""
                                                         << ""
                                                         << "-00042";
        QTest::newRow("negative, no zeros") << -5 << 0 << ""
                                            << ""
                                            << "-5";
        QTest::newRow("framed") << 7 << 3 << "No. "
                                << "/A"
                                << "No. 007/A";
        QTest::newRow("below 0 pads nothing") << 7 << -4 << ""
                                              << ""
                                              << "7";
        QTest::newRow("a file's 1000 digits stop at 32") << 5 << 1000 << ""
                                                         << "" << QString(31, '0') + "5";
        QTest::newRow("lowest value") << INT_MIN << 12 << ""
                                      << ""
                                      << "-002147483648";
    }
    void formatting()
    {
        QFETCH(int, value);
        QFETCH(int, zeros);
        TGCounterLabel c;
        QFETCH(QString, before);
        QFETCH(QString, after);
        c.SetTextBefore(before);
        c.SetTextAfter(after);
        c.SetLeadingZeros(zeros);
        c.SetStartingnumber(value);
        c.ResetCounter();
        QTEST(c.Caption(), "caption");
    }

    // What a print run sees: the k-th label shows start + k div repeat, a
    // new run starts again, a repeat of 0 never advances, and the value
    // wraps past the highest 32-bit value as the stored value would.
    void sequence_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("repeat");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("repeat 3") << 1 << 3 << QStringList{"1", "1", "1", "2", "2", "2", "3"};
        QTest::newRow("repeat 1 from -2") << -2 << 1 << QStringList{"-2", "-1", "0", "1"};
        QTest::newRow("repeat 0 stays") << 5 << 0 << QStringList{"5", "5", "5"};
        QTest::newRow("wrap") << INT_MAX << 1
                              << QStringList{"2147483647", "-2147483648", "-2147483647"};
    }
    void sequence()
    {
        QFETCH(int, start);
        QFETCH(int, repeat);
        QFETCH(QStringList, captions);
        TSurface s;
        auto* c = s.Add<TGCounterLabel>(10, 10, 100, 30);
        c->SetStartingnumber(start);
        c->SetRepeatEach(repeat);
        for (int run = 0; run < 2; ++run) {
            c->ResetCounter();
            QStringList seen;
            for (qsizetype k = 0; k < captions.size(); ++k) {
                seen << c->Caption();
                c->NextLabel();
            }
            QCOMPARE(seen, captions);
        }
    }

    // The start's setter resets the counter; the other setters leave it.
    void settersAndReset()
    {
        TSurface s;
        auto* c = s.Add<TGCounterLabel>(10, 10, 100, 30);
        int changes = 0;
        s.panel.LabelChangedEvent = [&](TGBasePanel*) { ++changes; };
        c->SetStartingnumber(10);
        QCOMPARE(c->CurrentValue, 10);
        QCOMPARE(c->Caption(), QStringLiteral("10"));
        c->NextLabel();
        QCOMPARE(c->CurrentValue, 11);
        c->SetTextBefore(QStringLiteral("#"));
        c->SetLeadingZeros(3);
        c->SetRepeatEach(2);
        QCOMPARE(c->CurrentValue, 11);
        // Each setter that changed something reported it once; the counting
        // of a print run is no change of the design.
        QCOMPARE(changes, 4);
        c->SetRepeatEach(2);
        c->SetStartingnumber(10);
        QCOMPARE(changes, 4);
        // The paint rebuilds the caption from the counter, which the design
        // panel does not hear of as a change either.
        s.Image();
        QCOMPARE(c->Caption(), QStringLiteral("#011"));
        QCOMPARE(changes, 4);
    }

    void menu()
    {
        TSurface s;
        auto* c = s.Add<TGCounterLabel>(10, 10, 100, 30);
        QStringList captions;
        for (QAction* a : c->Menu()->actions())
            if (!a->isSeparator())
                captions << a->text();
        const qsizetype font = captions.indexOf(QStringLiteral("Font"));
        QVERIFY(font > 0);
        QCOMPARE(captions.mid(font),
                 (QStringList{"Font", "3D Effects", "Alignment", "Background Color", "Transparent",
                              "Counter Settings", "Rotation"}));
        QVERIFY(c->RotationMenu);
        c->RotationItems[1]->trigger();
        QCOMPARE(c->Angle(), 90);
    }

    // The dialog from the menu: preset from the counter, limits on what can
    // be typed, OK in its order (a new start resets the counter, other
    // changes do not), one change report, and Cancel changing nothing.
    void dialog_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("zeros");
        QTest::addColumn<int>("wantStart");
        QTest::addColumn<int>("wantRepeat");
        QTest::addColumn<int>("wantZeros");
        QTest::addColumn<int>("wantValue");
        QTest::newRow("only the texts: the value stays") << true << "5"
                                                         << "2"
                                                         << "0" << 5 << 2 << 0 << 6;
        QTest::newRow("new negative start resets") << true << "-40"
                                                   << "2"
                                                   << "0" << -40 << 2 << 0 << -40;
        QTest::newRow("repeat above 999 and zeros as typed") << true << "5"
                                                             << "5000"
                                                             << "7" << 5 << 999 << 7 << 6;
        QTest::newRow("repeat 0 becomes 1, an emptied start is 0") << true << ""
                                                                   << "0"
                                                                   << "0" << 0 << 1 << 0 << 0;
        QTest::newRow("cancel") << false << "99"
                                << "3"
                                << "4" << 5 << 2 << 0 << 6;
    }
    void dialog()
    {
        QFETCH(bool, accept);
        QFETCH(QString, start);
        QFETCH(QString, repeat);
        QFETCH(QString, zeros);
        TSurface s;
        auto* c = s.Add<TGCounterLabel>(10, 10, 100, 30);
        c->SetStartingnumber(5);
        c->SetRepeatEach(2);
        c->SetTextBefore(QStringLiteral("Old "));
        c->ResetCounter();
        c->NextLabel();
        c->NextLabel(); // now 6
        s.Image();
        int changes = 0;
        s.panel.LabelChangedEvent = [&](TGBasePanel*) { ++changes; };
        const QRect before = c->BoundsRect();
        QStringList preset;
        QString title;
        int zerosLength = 0;
        qmtest::WhenDialogShown<TGetCounter>([&](TGetCounter* d) {
            if (QTest::qWaitForWindowExposed(d)) {
                title = d->windowTitle();
                preset << d->TextBefore->text() << d->StartingNumber->Text() << d->RepeatFor->Text()
                       << d->TextAfter->text() << d->LeadingZeros->Text();
                TypeInto(d->TextBefore, QStringLiteral("No. "));
                TypeInto(d->StartingNumber->Edit(), start);
                TypeInto(d->RepeatFor->Edit(), repeat);
                TypeInto(d->TextAfter, QStringLiteral("/A"));
                TypeInto(d->LeadingZeros->Edit(), zeros + QStringLiteral("9"));
                zerosLength = int(d->LeadingZeros->Text().size());
                QTest::mouseClick(accept ? d->ButtonBar->OKButton : d->ButtonBar->Cancelbutton,
                                  Qt::LeftButton);
            }
            if (d->isVisible())
                d->reject();
        });
        MenuItem(*c, QStringLiteral("Counter Settings"))->trigger();
        QCOMPARE(title, QStringLiteral("Counter"));
        QCOMPARE(preset, (QStringList{"Old ", "5", "2", "", "0"}));
        QCOMPARE(zerosLength, 1);
        QTEST(c->Startingnumber(), "wantStart");
        QTEST(c->RepeatEach(), "wantRepeat");
        QTEST(c->LeadingZeros(), "wantZeros");
        QTEST(c->CurrentValue, "wantValue");
        if (!accept) {
            QCOMPARE(c->TextBefore(), QStringLiteral("Old "));
            QCOMPARE(c->BoundsRect(), before);
            QCOMPARE(changes, 0);
            return;
        }
        QCOMPARE(changes, 1);
        QCOMPARE(c->TextBefore(), QStringLiteral("No. "));
        QCOMPARE(c->TextAfter(), QStringLiteral("/A"));
        // OK sizes the object to the caption as it shows, zeros included,
        // and the paint keeps that caption.
        const QString shown = QStringLiteral("No. ") +
                              TGCounterLabel::FormatValue(c->CurrentValue, c->LeadingZeros()) +
                              QStringLiteral("/A");
        QCOMPARE(c->Caption(), shown);
        QVERIFY(c->Width() >= TextWidthOf(c->DrawingFont(), shown + QStringLiteral("     ")));
        QVERIFY(c->Width() < TextWidthOf(c->DrawingFont(), shown + QStringLiteral("     ")) + 10);
        s.Image();
        QCOMPARE(c->Caption(), shown);
    }

    // Turned by 90 degrees, OK keeps the object's size.
    void dialogKeepsTurnedSize()
    {
        TSurface s(300, 300);
        auto* c = s.Add<TGCounterLabel>(10, 10, 40, 200);
        c->SetAngle(90);
        s.Image();
        const QSize size = c->BoundsRect().size();
        qmtest::WhenDialogShown<TGetCounter>([&](TGetCounter* d) {
            TypeInto(d->TextBefore, QStringLiteral("A much longer text "));
            d->ButtonBar->OKButton->click();
        });
        QVERIFY(c->EditCounter());
        QCOMPARE(c->BoundsRect().size(), size);
    }

    void dialogHelp()
    {
        TGetCounter d;
        TWhatsThis& help = d.ButtonBar->WhatsThis();
        QCOMPARE(help.HelpContext(), 40006);
        QCOMPARE(help.TextFor(d.TextBefore),
                 QStringLiteral("Enter the text to print before the counter value.\n\n"
                                "(be sure to include a space after the text if desired)"));
        QCOMPARE(help.TextFor(d.RepeatFor),
                 QStringLiteral(
                     "Enter the number of labels to print before increasing the counter number"));
        QVERIFY(help.TextFor(d.LeadingZeros)
                    .contains(QStringLiteral(
                        "would be \"0012\", and with no zero padding would be \"12\"")));
        QCOMPARE(help.TextFor(d.StartingNumber),
                 QStringLiteral("Enter the starting counter number here"));
        QCOMPARE(d.TextBeforeLabel->text(), QStringLiteral("Text  before"));
        QCOMPARE(d.RepeatForLabel->text(), QStringLiteral("Repeat number for #of  labels?"));
        QCOMPARE(d.LeadingZerosLabel->text(), QStringLiteral("Leading zeros to "));
        QCOMPARE(d.StartingNumber->MinValue(), INT_MIN);
        QCOMPARE(d.StartingNumber->MaxValue(), INT_MAX);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.grab().save(QDir::temp().filePath(QStringLiteral("qm_counter_dialog.png")));
        // The captions of the starting number and the repeat count explain
        // their fields: the help pointer, then a click on the caption.
        for (const auto& [caption, field] :
             {std::pair<QWidget*, QWidget*>{d.StartingNumberLabel, d.StartingNumber},
              {d.RepeatForLabel, d.RepeatFor}}) {
            QTest::mouseClick(d.ButtonBar->MouseHelpButton, Qt::LeftButton);
            QTest::mouseClick(caption, Qt::LeftButton);
            QTRY_VERIFY(TWhatsThis::CurrentPopup());
            QCOMPARE(qmtest::WhatsThisPopupText(), help.TextFor(field));
            TWhatsThis::CurrentPopup()->close();
            QTRY_VERIFY(!TWhatsThis::CurrentPopup());
        }
    }

    // The dialog stands in the middle of the main window, frame included.
    void dialogCentred()
    {
        QWidget main;
        main.setGeometry(100, 80, 900, 700);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        SetMainForm(&main);
        TGetCounter d(&main);
        SetMainForm(nullptr);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const QRect m = main.frameGeometry();
        const QSize size = d.frameGeometry().size();
        QCOMPARE(d.frameGeometry().topLeft(), QPoint(m.left() + (m.width() - size.width()) / 2,
                                                     m.top() + (m.height() - size.height()) / 2));
    }

    // The counter tool: the new counter shows 1000 in the panel's font and
    // the dialog opens on it.
    void counterTool()
    {
        TSurface s;
        QFont panelFont(QStringLiteral("Liberation Serif"), 16);
        s.panel.SetFont(panelFont);
        s.panel.SetPanelState(psCounterLabel);
        QString shownStart;
        qmtest::WhenDialogShown<TGetCounter>([&](TGetCounter* d) {
            shownStart = d->StartingNumber->Text();
            d->ButtonBar->OKButton->click();
        });
        QTest::mousePress(&s.panel, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseMove(&s.panel, QPoint(150, 60));
        QTest::mouseRelease(&s.panel, Qt::LeftButton, {}, QPoint(150, 60));
        QCOMPARE(s.owner.ComponentCount(), 1);
        auto* c = dynamic_cast<TGCounterLabel*>(s.owner.Components(0));
        QVERIFY(c);
        QCOMPARE(shownStart, QStringLiteral("1000"));
        QCOMPARE(c->Caption(), QStringLiteral("1000"));
        QCOMPARE(c->Font().Name(), QStringLiteral("Liberation Serif"));
        QCOMPARE(c->Font().Size(), 16);
    }

    // A counter read from a file holds what the file holds: the reset of
    // the start waits until the leading zeros are read too, so the caption
    // stays "No. 007/A" and the file is written back byte for byte.
    void labelFileRoundTrip()
    {
        const QString first = File(QStringLiteral("counter1.qm"));
        const QString second = File(QStringLiteral("counter2.qm"));
        WriteCounterFile(first, QStringLiteral("No. "), 7, 3, 3, QStringLiteral("/A"));
        const QByteArray bytes = qmtest::ReadBytes(first);
        QVERIFY(bytes.contains(QByteArray("\x07"
                                          "Caption\x06\x09No. 007/A",
                                          19)));
        QVERIFY(bytes.contains("Startingnumber"));

        TSurface t;
        TLabelLayout layout;
        TGLabelObjectFiler filer;
        const auto read = filer.ReadLabelFile(&t.owner, &t.panel, layout, first);
        QCOMPARE(int(read.size()), 1);
        auto* c = dynamic_cast<TGCounterLabel*>(read[0]);
        QVERIFY(c);
        QCOMPARE(c->Caption(), QStringLiteral("No. 007/A"));
        QCOMPARE(c->CurrentValue, 7);
        QCOMPARE(c->RepeatEach(), 3);
        QVERIFY(MenuItem(*c, QStringLiteral("Counter Settings")));
        filer.WriteLabelFile(&t.panel, second, layout);
        QCOMPARE(qmtest::ReadBytes(second), bytes);
        // Painted, it stays the same.
        t.Image();
        filer.WriteLabelFile(&t.panel, second, layout);
        QCOMPARE(qmtest::ReadBytes(second), bytes);
    }

    // Values only a file can hold: digits far beyond 9 are capped when
    // drawn, a repeat below 1 never advances, the lowest start formats; the
    // file still writes back unchanged, and every truncated prefix of it
    // fails with the reader's message (the counter read so far finished).
    void valuesFromAFile()
    {
        const QString file = File(QStringLiteral("extreme.qm"));
        WriteCounterFile(file, QStringLiteral("#"), INT_MIN, -5, INT_MAX, QString());
        const QByteArray bytes = qmtest::ReadBytes(file);
        {
            TSurface t;
            TLabelLayout layout;
            TGLabelObjectFiler filer;
            const auto read = filer.ReadLabelFile(&t.owner, &t.panel, layout, file);
            auto* c = dynamic_cast<TGCounterLabel*>(read.at(0));
            QVERIFY(c);
            QCOMPARE(c->LeadingZeros(), INT_MAX);
            t.Image();
            QCOMPARE(c->Caption(),
                     QStringLiteral("#-") + QString(22, '0') + QStringLiteral("2147483648"));
            c->ResetCounter();
            c->NextLabel();
            QCOMPARE(c->CurrentValue, INT_MIN);
            const QString again = File(QStringLiteral("extreme2.qm"));
            c->ResetCounter();
            t.Image();
            filer.WriteLabelFile(&t.panel, again, layout);
            QCOMPARE(qmtest::ReadBytes(again), bytes);
        }
        const QString cut = File(QStringLiteral("cut.qm"));
        for (qsizetype n = 0; n < bytes.size(); ++n) {
            qmtest::WriteBytes(cut, bytes.left(n));
            TSurface t;
            TLabelLayout layout;
            QString message;
            try {
                TGLabelObjectFiler().ReadLabelFile(&t.owner, &t.panel, layout, cut);
            } catch (const std::exception& e) {
                message = QString::fromUtf8(e.what());
            }
            QVERIFY2(message.endsWith(QStringLiteral("Stream read error")),
                     qPrintable(QStringLiteral("prefix %1: \"%2\"").arg(n).arg(message)));
            for (int i = 0; i < t.owner.ComponentCount(); ++i) {
                auto* c = dynamic_cast<TGCounterLabel*>(t.owner.Components(i));
                QVERIFY(c && c->Menu() && !c->Loading());
            }
            t.Image();
        }
    }

    // Printed through the print run to a PDF: "No. " 7 with three leading
    // zeros and "/A", repeat 3, six labels with position 2 skipped: the
    // numbers on the page, in visiting order, and the skipped place empty.
    void printedNumbers_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("repeat");
        QTest::addColumn<int>("zeros");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("repeat 3, position 2 skipped")
            << "No. " << 7 << 3 << 3 << "/A" << QStringList{"--labels", "6", "--skip", "2"}
            << QStringList{"No. 007/A", "No. 007/A", "No. 007/A",
                           "No. 008/A", "No. 008/A", "No. 008/A"};
        QTest::newRow("start 10, positions 1 and 3")
            << "" << 10 << 1 << 0 << "" << QStringList{"--labels", "2", "--skip", "2"}
            << QStringList{"10", "11"};
    }
    void printedNumbers()
    {
        QFETCH(QString, before);
        QFETCH(int, start);
        QFETCH(int, repeat);
        QFETCH(int, zeros);
        QFETCH(QString, after);
        QFETCH(QStringList, options);
        QFETCH(QStringList, numbers);
        const QString design = File(QStringLiteral("print.qm"));
        const QString pdf = File(QStringLiteral("print.pdf"));
        WriteCounterFile(design, before, start, repeat, zeros, after);
        QString out, err;
        QTextStream o(&out), e(&err);
        const int status = qmtool::PrintCommand(
            QStringList{QStringLiteral("print"), design, QStringLiteral("--pdf"), pdf,
                        QStringLiteral("--nudge"), QStringLiteral("0,0,0,0")} +
                options,
            o, e);
        e.flush();
        QCOMPARE(err, QString());
        QCOMPARE(status, 0);
        // Each label's text, read with its place: pdftotext keeps the page's
        // layout, so one line holds the numbers of one row of labels.
        const QString text = printtest::RunTool(
            QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QStringList seen;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const QStringList words = line.split(QStringLiteral("   "), Qt::SkipEmptyParts);
            for (const QString& w : words)
                if (!w.trimmed().isEmpty())
                    seen << w.trimmed();
        }
        QCOMPARE(seen, numbers);
        // The skipped place (the second of the first row) is empty.
        const std::vector<QImage> pages = printtest::RasterisePdf(pdf, m_dir.path());
        QVERIFY(!pages.empty());
        const std::vector<int> inked =
            printtest::InkedPositions(pages[0], printtest::GridLayout(3, 2));
        QVERIFY(std::find(inked.begin(), inked.end(), 1) == inked.end());
        QVERIFY(std::find(inked.begin(), inked.end(), 0) != inked.end());
    }

    // A run keeps each text's shaping and layout between labels and leaves
    // out clips it does not need; printed with that and without it, counters
    // of every kind (3D layers, turned, bold italic underlined and centred,
    // a symbol face, one cut by its box on an opaque background) give the
    // same words at the same places and the same pictures.
    void printedAsUncached()
    {
        const QString design = File(QStringLiteral("cached.qm"));
        {
            TSurface s;
            const auto add = [&](int x, int y, int w, int h, const QString& before, int repeat) {
                auto* c = s.Add<TGCounterLabel>(x, y, w, h);
                c->SetName(QStringLiteral("Component%1").arg(s.owner.ComponentCount()));
                c->SetTextBefore(before);
                c->SetStartingnumber(98);
                c->SetRepeatEach(repeat);
                c->Font().SetSize(12);
                return c;
            };
            auto* layered = add(4, 4, 120, 30, QStringLiteral("No. "), 1);
            layered->SetDepthShadow(3);
            layered->SetDepthHighlight(2);
            layered->SetcolorShadow(clGray);
            layered->SetcolorHighlight(clRed);
            auto* turned = add(150, 2, 30, 90, QStringLiteral("T"), 2);
            turned->SetAngle(90);
            auto* styled = add(4, 40, 140, 26, QStringLiteral("Lot "), 3);
            styled->Font().SetStyle(TFontStyles{TFontStyle::fsBold, TFontStyle::fsItalic, TFontStyle::fsUnderline});
            styled->SetAlignment(taCenter);
            auto* symbols = add(100, 70, 60, 24, QStringLiteral("ln"), 1);
            symbols->Font().SetName(QStringLiteral("WingDings"));
            auto* clipped = add(4, 70, 40, 20, QStringLiteral("Wide text cut "), 1);
            clipped->SetTransparent(false);
            clipped->SetBackColor(clYellow);
            s.Image();
            // A box too small for its text, so its clip shows.
            clipped->SetBounds(4, 70, 40, 20);
            TGLabelObjectFiler().WriteLabelFile(&s.panel, design, printtest::GridLayout(3, 2));
        }
        const auto print = [&](const QString& name, bool caching) {
            const QString pdf = File(name);
            TReport::SetTextCaching(caching);
            QString out, err;
            QTextStream o(&out), e(&err);
            const int status = qmtool::PrintCommand(
                QStringList{QStringLiteral("print"), design, QStringLiteral("--pdf"), pdf,
                            QStringLiteral("--nudge"), QStringLiteral("0,0,0,0"),
                            QStringLiteral("--labels"), QStringLiteral("12")},
                o, e);
            TReport::SetTextCaching(true);
            e.flush();
            return status == 0 && err.isEmpty() ? pdf : QString();
        };
        const QString cached = print(QStringLiteral("cached.pdf"), true);
        const QString uncached = print(QStringLiteral("uncached.pdf"), false);
        QVERIFY(!cached.isEmpty() && !uncached.isEmpty());
        // The caching did take another way: fewer clips and changes of state.
        QVERIFY(QFileInfo(cached).size() < QFileInfo(uncached).size());
        const QStringList words = PdfWordBoxes(uncached);
        QVERIFY2(words.size() >= 12 * 5, qPrintable(words.join(QLatin1Char('\n'))));
        QCOMPARE(PdfWordBoxes(cached), words);
        const std::vector<QImage> a = printtest::RasterisePdf(cached, m_dir.path());
        const std::vector<QImage> b = printtest::RasterisePdf(uncached, m_dir.path());
        QCOMPARE(a.size(), std::size_t(2));
        QCOMPARE(b.size(), a.size());
        for (std::size_t page = 0; page < a.size(); ++page) {
            QCOMPARE(a[page].size(), b[page].size());
            int differing = 0, inked = 0;
            for (int y = 0; y < a[page].height(); ++y)
                for (int x = 0; x < a[page].width(); ++x) {
                    const QRgb p = a[page].pixel(x, y), q = b[page].pixel(x, y);
                    inked += printtest::Dark(q);
                    differing += std::abs(qGray(p) - qGray(q)) > 8;
                }
            QVERIFY2(inked > 1000, qPrintable(QStringLiteral("page %1: %2 dark pixels").arg(page).arg(inked)));
            QVERIFY2(differing == 0, qPrintable(QStringLiteral("page %1: %2 pixels differ").arg(page).arg(differing)));
        }
    }

    // After each label the counters step on and ask for a repaint. During the
    // run that only marks the panel, even a shown one: it is not composed
    // once per label, and the texts print at the same places as when it is
    // (the panel composed after each label, as it was before), the numbers
    // growing by a digit, turned, opaque, beside a plain text and shapes.
    void runDoesNotComposePanel()
    {
        TSurface s(260, 100);
        const auto add = [&](int x, int y, int w, int h, int start, int angle) {
            auto* c = s.Add<TGCounterLabel>(x, y, w, h);
            c->SetName(QStringLiteral("Component%1").arg(s.owner.ComponentCount()));
            c->SetStartingnumber(start);
            c->SetRepeatEach(1);
            c->SetAngle(angle);
            return c;
        };
        add(4, 4, 40, 20, 98, 0);
        add(150, 2, 30, 90, 8, 90)->SetTransparent(false);
        auto* opaque = add(60, 40, 30, 20, 998, 0);
        opaque->SetTransparent(false);
        opaque->SetBackColor(clYellow);
        auto* plain = s.Add<TGPLabel>(4, 70, 100, 20);
        plain->SetCaption(QStringLiteral("Fixed"));
        for (int i = 0; i < 20; ++i)
            s.Add<TGLabelShapes>(200 + i, 10 + 2 * i, 30, 20);
        s.Image();
        TPrintJob job;
        job.SetGeometry(printtest::GridLayout(3, 2), TFineTuning{});
        job.LabelsToPrint = 6;
        const auto print = [&](const QString& name, bool composeEachLabel) {
            s.panel.ResetCounters();
            const QString pdf = File(name);
            TReportPrinter report;
            report.SetOutputFileName(pdf);
            report.SetPaperSize(PaperLetter);
            const quint64 composed = s.panel.ComposeCount();
            const bool stop = false;
            report.OnPrint = [&](TReport& r) {
                job.PrintLabels(r, s.panel, stop, [&] {
                    if (composeEachLabel)
                        s.panel.Image();
                });
            };
            const bool done = report.Execute();
            return std::make_pair(done ? pdf : QString(), s.panel.ComposeCount() - composed);
        };
        const auto [composedRun, composes] = print(QStringLiteral("composed.pdf"), true);
        const auto [run, runComposes] = print(QStringLiteral("deferred.pdf"), false);
        QVERIFY(!composedRun.isEmpty() && !run.isEmpty());
        QCOMPARE(composes, quint64(6));
        QCOMPARE(runComposes, quint64(0));
        const QStringList words = PdfWordBoxes(run);
        QCOMPARE(PdfWordBoxes(composedRun), words);
        QStringList texts;
        for (const QString& w : words)
            texts << w.section(QLatin1Char(' '), 0, 0);
        for (const char* expected :
             {"98", "99", "100", "103", "8", "9", "10", "13", "998", "999", "1000", "1003"})
            QVERIFY2(texts.contains(QLatin1String(expected)),
                     qPrintable(texts.join(QLatin1Char(' '))));
        QCOMPARE(texts.count(QStringLiteral("Fixed")), 6);
        // Once the run is over, the panel is composed at its next paint.
        QVERIFY(QTest::qWaitFor(
            [&] { return s.panel.ComposeCount() > 0 && !s.panel.RepaintsDeferred(); }));
    }
};

QM_TEST_MAIN(TestCounterLabel)
#include "tst_counterlabel.moc"
