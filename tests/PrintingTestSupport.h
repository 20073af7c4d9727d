#pragma once
// Shared scaffolding of the printing tests: a label object that prints a
// black box (and optionally a caption) and notes every print call with its
// counter value; the layouts the cases use; finding the marks the labels
// left on a page; waiting for the windows a print run shows and naming the
// file a file dialog asks for. Reading
// pages back from a PDF, a page stream or the cups-pdf queue is in
// PdfTestSupport.h.

#include "PdfTestSupport.h"
#include "TestSupport.h"

#include "document/PropertyTable.h"
#include "document/TClassInfo.h"
#include "document/TClassRegistry.h"
#include "document/TLabelLayout.h"
#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "platform/Screen.h"
#include "printing/PrinterChoice.h"
#include "report/TReport.h"
#include "surface/TGGraphicControl.h"

#include <functional>
#include <memory>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <vector>

namespace printtest {

using qmtest::TBoxWatcher;

// A label object that prints a solid black box over its bounds and, when it
// has a caption, the caption in Arial 14 points at its top-left corner. It
// counts like a counter starting at Start and notes the counter and the
// label origin of every print call.
class TProbe : public TGGraphicControl
{
public:
    explicit TProbe(qm::TComponent* Owner = nullptr) : TGGraphicControl(Owner) {}

    static const qm::TClassInfo& StaticClassInfo()
    {
        using P = qm::TProps<TProbe>;
        static const qm::TClassInfo info(
            QStringLiteral("TQmPrintProbe"), &TGGraphicControl::StaticClassInfo(),
            {P::Text(QStringLiteral("Caption"), &TProbe::Caption, &TProbe::SetCaption)}, {},
            qm::CreatorFor<TProbe>());
        return info;
    }
    const qm::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& Value) { m_caption = Value; }

    int Start = 1000;
    int Counter = 1000;
    std::vector<int> Printed;        // the counter at each print call
    std::vector<QPointF> Origins;    // the label origin of each print call
    std::function<void()> OnPrinted; // after each print call

    void ResetCounter() override { Counter = Start; }
    void NextLabel() override { ++Counter; }
    void PrintObject(qm::TReport& Report, double X, double Y) override
    {
        Printed.push_back(Counter);
        Origins.push_back(QPointF(X, Y));
        const double ppi = qm::Screen().PixelsPerInch();
        Report.SetPen(qm::clBlack, qm::TPenStyle::psClear, 0, qm::TPenMode::pmCopy);
        Report.SetBrush(qm::clBlack, qm::TBrushStyle::bsSolid);
        Report.Rectangle(X + Left() / ppi, Y + Top() / ppi, X + (Left() + Width()) / ppi,
                         Y + (Top() + Height()) / ppi);
        if (!m_caption.isEmpty()) {
            Report.SetBrush(qm::clWhite, qm::TBrushStyle::bsClear);
            Report.Font = qm::TReportFont();
            Report.Font.Name = QStringLiteral("Arial");
            Report.Font.Size = 14;
            Report.TextOut(X + Left() / ppi, Y + (Top() + Height()) / ppi, m_caption);
        }
        if (OnPrinted)
            OnPrinted();
    }

private:
    QString m_caption;
};

inline void RegisterProbe()
{
    qm::ClassRegistry().RegisterClass(TProbe::StaticClassInfo());
}

// Each printing test starts afresh: its own folders, a 96 pixels-per-inch
// screen and no printer chosen by an earlier test.
inline void FreshPrintingStart()
{
    qmtest::FreshStart();
    qm::Screen().SetPixelsPerInch(96);
    qm::ClearCurrentPrinterChoice();
}

// The default stock (3 x 10 address labels on Letter), as the document holds it.
inline qm::TLabelLayout Layout3x10()
{
    return qm::DocumentPrecision(qm::DefaultLabelLayout());
}

// A plain sheet: across x down labels of 2 x 1 inch, 2.5 and 1.5 inches
// apart, the first at 0.5, 0.5, on paperCode paper.
inline qm::TLabelLayout GridLayout(int across, int down,
                                   const QString& paperCode = QStringLiteral("LTR"))
{
    qm::TLabelLayout l = Layout3x10();
    l.LayoutName = QStringLiteral("grid");
    l.NumberAcross = across;
    l.NumberDown = down;
    l.LabelWidth = 2;
    l.LabelHeight = 1;
    l.TopMargin = 0.5;
    l.LeftMargin = 0.5;
    l.HorizontalPitch = 2.5;
    l.VerticalPitch = 1.5;
    l.PaperCode = paperCode;
    return l;
}

// The label positions (in visiting order) whose label area on the page holds
// any ink.
inline std::vector<int> InkedPositions(const QImage& page, const qm::TLabelLayout& l)
{
    std::vector<int> inked;
    for (int r = 0; r < l.NumberDown; ++r)
        for (int c = 0; c < l.NumberAcross; ++c) {
            const QRect area(Px(l.LeftMargin + c * l.HorizontalPitch),
                             Px(l.TopMargin + r * l.VerticalPitch), Px(l.LabelWidth),
                             Px(l.LabelHeight));
            if (!InkBox(page, area).isEmpty())
                inked.push_back(c + r * l.NumberAcross);
        }
    return inked;
}

// The ink box of every label area of the page, in visiting order.
inline std::vector<QRect> LabelInk(const QImage& page, const qm::TLabelLayout& l)
{
    std::vector<QRect> boxes;
    for (int r = 0; r < l.NumberDown; ++r)
        for (int c = 0; c < l.NumberAcross; ++c)
            boxes.push_back(InkBox(page, QRect(Px(l.LeftMargin + c * l.HorizontalPitch),
                                               Px(l.TopMargin + r * l.VerticalPitch),
                                               Px(l.LabelWidth), Px(l.LabelHeight))));
    return boxes;
}

// Runs Act once, from the event loop, as soon as Condition holds (polled every
// 10 ms, also inside the nested loops of modal windows and of a print run).
// Nothing runs after the object is gone, so no callback outlives its test.
class TWhen : public QObject
{
public:
    TWhen(std::function<bool()> Condition, std::function<void()> Act)
        : m_condition(std::move(Condition)), m_act(std::move(Act))
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this]() {
            if (!m_done && m_condition()) {
                m_done = true;
                m_timer.stop();
                m_act();
            }
        });
        m_timer.start();
    }
    bool Done() const { return m_done; }

private:
    std::function<bool()> m_condition;
    std::function<void()> m_act;
    QTimer m_timer;
    bool m_done = false;
};

// Answers the next file dialog (Save As, Export PDF) by typing Path into
// its name field and pressing Enter; Done() once it was answered.
inline std::unique_ptr<TWhen> NameInFileDialog(const QString& Path)
{
    return std::make_unique<TWhen>(
        [] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            return d && d->isVisible();
        },
        [Path] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(edit);
            edit->setText(Path);
            QTest::keyClick(edit, Qt::Key_Return);
        });
}

// The visible modal window of type D, if that is what is in front.
template <typename D> D* ModalOf()
{
    auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
    return d && d->isVisible() ? d : nullptr;
}

} // namespace printtest
