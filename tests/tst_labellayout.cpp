// The label layout value: its default, text limits, sheet geometry with centre
// gaps, design size at different screen resolutions and the display name.
#include "TestSupport.h"
#include "document/TLabelLayout.h"

#include <limits>

using namespace qm;

class TestLabelLayout : public QObject
{
    Q_OBJECT
private slots:
    void defaultLayout()
    {
        const TLabelLayout l = DefaultLabelLayout();
        QCOMPARE(l.LayoutName, QStringLiteral("Avery 5160 Address"));
        QCOMPARE(l.NumberAcross, 3);
        QCOMPARE(l.NumberDown, 10);
        // Single-precision constants: 2.65 is the nearest float, not the double.
        QCOMPARE(l.LabelWidth, double(2.65f));
        // The nearest float to 2.65 is about 2.6500001 once widened, so this fails if the default
        // is ever written as a double constant.
        QVERIFY(l.LabelWidth != 2.65);
        QCOMPARE(l.LeftMargin, double(0.188f));
        QCOMPARE(l.HorizontalPitch, double(2.765f));
        QCOMPARE(l.VerticalPitch, double(1.01f));
        QCOMPARE(l.PaperCode, QStringLiteral("LTR"));
        QCOMPARE(l.LabelShape, QStringLiteral("RR"));
        QCOMPARE(l.ProductType, QStringLiteral("ADDRESS/SHIPPING LABELS"));
        QVERIFY(l.ArtName.isEmpty());
        QCOMPARE(l.CentreGapAcross, 0.0);
    }

    void textsAreCutWhenStored()
    {
        TLabelLayout l = DefaultLabelLayout();
        // Every text is set longer than its limit: 60 for the name, 2 for the printer, 5 for the
        // paper, 12 for the art file and 25 for the product. The cut goes by length alone, so the
        // art name loses its extension but keeps the dot.
        l.LayoutName = QString(75, QLatin1Char('N'));
        l.PrinterType = QStringLiteral("LJX");
        l.PaperCode = QStringLiteral("LTRLXX");
        l.ArtName = QStringLiteral("AV5196-long.bmp");
        l.ProductType = QString(30, QLatin1Char('P'));
        const TLabelLayout s = StoredLayout(l);
        QCOMPARE(s.LayoutName, QString(60, QLatin1Char('N')));
        QCOMPARE(s.PrinterType, QStringLiteral("LJ"));
        QCOMPARE(s.PaperCode, QStringLiteral("LTRLX"));
        QCOMPARE(s.ArtName, QStringLiteral("AV5196-long."));
        QCOMPARE(s.ProductType.size(), 25);
        // The document's copy also narrows the lengths to single precision.
        l.TopMargin = 0.1;
        l.CentreGapAcross = 0.1;
        const TLabelLayout d = DocumentPrecision(l);
        QCOMPARE(d.TopMargin, double(0.1f));
        // The gap stays in double precision, while TopMargin, set to the same 0.1, is narrowed.
        QCOMPARE(d.CentreGapAcross, 0.1);
        // l still holds 75 characters here, so DocumentPrecision() has to cut the texts as well.
        QCOMPARE(d.LayoutName.size(), 60);
    }

    void labelRectangle_data()
    {
        // Columns and rows count from 0. The gap goes to positions from across / 2 or down / 2 on,
        // in whole-number division: 3 across gives 1, so column 2 starts at 0.25 + 2 * 2 + 0.5 =
        // 4.75. A single column gives 0 and is therefore moved too.
        QTest::addColumn<int>("across");
        QTest::addColumn<int>("down");
        QTest::addColumn<double>("gapAcross");
        QTest::addColumn<double>("gapDown");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        // left margin 0.25, top 0.5, pitches 2 and 1
        QTest::newRow("first label") << 3 << 10 << 0.0 << 0.0 << 0 << 0 << 0.25 << 0.5;
        QTest::newRow("plain pitch") << 3 << 10 << 0.0 << 0.0 << 2 << 4 << 4.25 << 4.5;
        QTest::newRow("3 across: first column has no gap") << 3 << 10 << 0.5 << 0.0 << 0 << 0 << 0.25 << 0.5;
        QTest::newRow("3 across: second column gets gap") << 3 << 10 << 0.5 << 0.0 << 1 << 0 << 2.75 << 0.5;
        QTest::newRow("3 across: third column gets gap") << 3 << 10 << 0.5 << 0.0 << 2 << 0 << 4.75 << 0.5;
        QTest::newRow("4 across: second column no gap") << 4 << 10 << 0.5 << 0.0 << 1 << 0 << 2.25 << 0.5;
        QTest::newRow("4 across: third column gap") << 4 << 10 << 0.5 << 0.0 << 2 << 0 << 4.75 << 0.5;
        QTest::newRow("single column gets the gap") << 1 << 10 << 0.5 << 0.0 << 0 << 0 << 0.75 << 0.5;
        // A gap below zero counts as none: 0.25 + 1 * 2 = 2.25 and 0.5 + 9 * 1 = 9.5.
        QTest::newRow("negative gap ignored") << 2 << 10 << -0.5 << -0.5 << 1 << 9 << 2.25 << 9.5;
        QTest::newRow("row gap: upper half none") << 2 << 10 << 0.0 << 0.25 << 0 << 4 << 0.25 << 4.5;
        QTest::newRow("row gap: lower half") << 2 << 10 << 0.0 << 0.25 << 0 << 5 << 0.25 << 5.75;
        QTest::newRow("single row gets the gap") << 2 << 1 << 0.0 << 0.25 << 0 << 0 << 0.25 << 0.75;
    }
    void labelRectangle()
    {
        QFETCH(int, across);
        QFETCH(int, down);
        QFETCH(double, gapAcross);
        QFETCH(double, gapDown);
        QFETCH(int, column);
        QFETCH(int, row);
        TLabelLayout l = DefaultLabelLayout();
        l.NumberAcross = across;
        l.NumberDown = down;
        l.LeftMargin = 0.25;
        l.TopMargin = 0.5;
        l.HorizontalPitch = 2;
        l.VerticalPitch = 1;
        l.LabelWidth = 1.75;
        l.LabelHeight = 0.75;
        l.CentreGapAcross = gapAcross;
        l.CentreGapDown = gapDown;
        const TLabelRect r = LabelRectangle(l, column, row);
        QTEST(r.Left, "left");
        QTEST(r.Top, "top");
        // Pitch and gap move a label but must not change its size.
        QCOMPARE(r.Width, 1.75);
        QCOMPARE(r.Height, 0.75);
    }

    // Labels lie on the sheet when they fit it wholly: a label that reaches
    // past an edge, even partly, does not count.
    void labelsOnSheet_data()
    {
        QTest::addColumn<TLabelLayout>("layout");
        QTest::addColumn<int>("onSheet");
        const TLabelLayout def = DocumentPrecision(DefaultLabelLayout());
        QTest::newRow("the default stock") << def << 30;
        TLabelLayout tall = def; // 2 x 10 at a 2.2-inch pitch on Letter
        tall.NumberAcross = 2;
        tall.LabelWidth = tall.LabelHeight = 2;
        tall.HorizontalPitch = 3;
        tall.VerticalPitch = 2.2f;
        tall.LeftMargin = tall.TopMargin = 0.5;
        QTest::newRow("rows past the bottom") << DocumentPrecision(tall) << 8;
        TLabelLayout exact = tall; // the fifth row ends on the sheet's edge
        exact.TopMargin = 0.2;
        exact.LabelHeight = 2;
        exact.VerticalPitch = 2.2;
        QTest::newRow("a row ending on the edge") << exact << 10;
        TLabelLayout wide = def;
        wide.LeftMargin = 0.5f; // the third column ends at 8.68 inches
        QTest::newRow("a column past the right") << DocumentPrecision(wide) << 20;
        TLabelLayout before = def;
        before.TopMargin = -0.1;
        QTest::newRow("the first row above the top") << before << 27;
        TLabelLayout split = def;
        split.CentreGapAcross = 0.5; // the last column moves past the right edge
        QTest::newRow("a centre gap") << split << 20;
        TLabelLayout damaged = def;
        damaged.PageHeight = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("no sheet height") << damaged << 0;
        TLabelLayout many = def;
        many.NumberAcross = std::numeric_limits<int>::max();
        QTest::newRow("more columns than any sheet") << many << 30;
    }
    void labelsOnSheet()
    {
        QFETCH(TLabelLayout, layout);
        QFETCH(int, onSheet);
        QCOMPARE(LabelsOnSheet(layout), onSheet);
        int counted = 0;
        for (int r = 0; r < std::min(layout.NumberDown, 40); ++r)
            for (int c = 0; c < std::min(layout.NumberAcross, 40); ++c)
                counted += LabelOnSheet(layout, c, r);
        QCOMPARE(counted, onSheet);
    }

    void designSize_data()
    {
        QTest::addColumn<int>("ppi");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<QSize>("size");
        QTest::newRow("default at 96") << 96 << double(2.65f) << 1.0 << QSize(254, 96);
        QTest::newRow("default at 120") << 120 << double(2.65f) << 1.0 << QSize(318, 120);
        // At 2 ppi the sizes fall on exact halves: 2.5 gives 2 and 0.5 gives 0, while in the next
        // row 3.5 gives 4 and 1.5 gives 2. Rounding halves upwards would give 3 and 1 here.
        QTest::newRow("half goes to even, down") << 2 << 1.25 << 0.25 << QSize(2, 0);
        QTest::newRow("half goes to even, up") << 2 << 1.75 << 0.75 << QSize(4, 2);
    }
    void designSize()
    {
        QFETCH(int, ppi);
        QFETCH(double, width);
        QFETCH(double, height);
        TLabelLayout l = DefaultLabelLayout();
        l.LabelWidth = width;
        l.LabelHeight = height;
        QTEST(DesignSize(l, ppi), "size");
    }

    void displayName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("stock") << "Avery 5160 Address" << "Avery 5160 Address";
        // Only this exact name is replaced; the next two rows show that case counts and that
        // blanks are not trimmed.
        QTest::newRow("user defined") << "USER DEFINED" << "User Defined Label Layout";
        QTest::newRow("lower case is a name") << "user defined" << "user defined";
        QTest::newRow("trailing blank is a name") << "USER DEFINED " << "USER DEFINED ";
    }
    void displayName()
    {
        QFETCH(QString, name);
        TLabelLayout l = DefaultLabelLayout();
        l.LayoutName = name;
        QTEST(DisplayName(l), "shown");
    }
};

QM_TEST_MAIN(TestLabelLayout)
#include "tst_labellayout.moc"
