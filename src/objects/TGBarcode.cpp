#include "objects/TGBarcode.h"

#include "document/PropertyTable.h"
#include "document/TClassInfo.h"
#include "objects/TGetBarcode.h"
#include "objects/TMergeFields.h"
#include "objects/TSheetPlace.h"
#include "platform/Component.h"
#include "platform/MainForm.h"
#include "platform/SafeMath.h"
#include "report/TReport.h"

#include <QAction>
#include <QFont>
#include <QMenu>
#include <QPainter>

TGBarcode::TGBarcode(qm::TComponent* AOwner) : TGGraphicControl(AOwner)
{
    SetBounds(Left(), Top(), 160, 80);
}

const qm::TClassInfo& TGBarcode::StaticClassInfo()
{
    using P = qm::TProps<TGBarcode>;
    static const qm::TClassInfo info(
        QStringLiteral("TGBarcode"), &TGGraphicControl::StaticClassInfo(),
        {
            P::Enumeration("Symbology", qm::TBarcodeSymbol::SymbologyNames(), &TGBarcode::Symbology,
                           &TGBarcode::SetSymbology)
                .Default(qm::bcCode128),
            // An empty text differs from the default and is written too.
            P::Text("Data", &TGBarcode::Data, &TGBarcode::SetData)
                .WriteEmpty()
                .Stored([](const TGBarcode& o) { return o.Data() != DefaultData; }),
            P::Boolean("ShowText", &TGBarcode::ShowText, &TGBarcode::SetShowText).Default(true),
            P::Color("BarColor", &TGBarcode::BarColor, &TGBarcode::SetBarColor)
                .Default(qm::clBlack),
            P::Color("BackColor", &TGBarcode::BackColor, &TGBarcode::SetBackColor)
                .Default(qm::clWhite),
            P::Boolean("Transparent", &TGBarcode::Transparent, &TGBarcode::SetTransparent)
                .Default(false),
            P::Enumeration("ErrorLevel", qm::TBarcodeSymbol::ErrorLevelNames(),
                           &TGBarcode::ErrorLevel, &TGBarcode::SetErrorLevel)
                .Default(qm::elMedium),
            P::Integer("Angle", &TGBarcode::Angle, &TGBarcode::SetAngle).Default(0),
        },
        {}, qm::CreatorFor<TGBarcode>());
    return info;
}

void TGBarcode::Changed(bool Reencode)
{
    if (Reencode)
        m_encoded = false;
    Invalidate();
    NotifyChanged();
}

void TGBarcode::SetSymbology(qm::TBarcodeSymbology Value)
{
    if (Value == FSymbology || Value < 0 || Value >= qm::kBarcodeSymbologyCount)
        return;
    FSymbology = Value;
    Changed(true);
}

void TGBarcode::SetData(const QString& Value)
{
    if (Value == FData)
        return;
    FData = Value;
    Changed(true);
}

void TGBarcode::SetShowText(bool Value)
{
    if (Value == FShowText)
        return;
    FShowText = Value;
    Changed(true);
}

void TGBarcode::SetBarColor(qm::TColor Value)
{
    if (Value == FBarColor)
        return;
    FBarColor = Value;
    Changed(false);
}

void TGBarcode::SetBackColor(qm::TColor Value)
{
    if (Value == FBackColor)
        return;
    FBackColor = Value;
    Changed(false);
}

void TGBarcode::SetTransparent(bool Value)
{
    if (Value == FTransparent)
        return;
    FTransparent = Value;
    Changed(false);
}

void TGBarcode::SetErrorLevel(qm::TBarcodeErrorLevel Value)
{
    if (Value == FErrorLevel || Value < qm::elLow || Value > qm::elHigh)
        return;
    FErrorLevel = Value;
    // Only the codes that have levels change; the others keep their symbol.
    Changed(qm::TBarcodeSymbol::HasErrorLevel(FSymbology));
}

void TGBarcode::SetAngle(int Value)
{
    if (Value == FAngle || (Value != 0 && Value != 90 && Value != 180 && Value != 270))
        return;
    const bool wasUpright = FAngle == 0 || FAngle == 180;
    const bool upright = Value == 0 || Value == 180;
    FAngle = Value;
    // Turning the code turns its box; a file's stored size is the turned one.
    if (!Loading() && wasUpright != upright)
        SetBounds(Left(), Top(), Height(), Width());
    Changed(false);
}

QString TGBarcode::ShownData() const
{
    return TMergeFields::Expand(FData, MergeRecord());
}

const qm::TBarcodeSymbol& TGBarcode::Symbol() const
{
    QString data = ShownData();
    if (!m_encoded || data != m_encodedData) {
        m_symbol.Encode(FSymbology, data, FShowText, FErrorLevel);
        m_encodedData = std::move(data);
        m_encoded = true;
        ++m_encodeCount;
    }
    return m_symbol;
}

QString TGBarcode::PrintNotice() const
{
    return QStringLiteral("Barcode %1 could not be encoded and was not printed: %2")
        .arg(Name(), Symbol().Reason());
}

// Screen and paper draw the same figure into the object's box. The one
// difference is on purpose: on paper each module is a whole number of device
// dots (so 1D codes scan on real printers); the screen draws the exact
// scale, since its pixels change with every zoom.
QRectF TGBarcode::ShownCodeRect() const
{
    return Symbol().Placement(QRectF(0, 0, qm::ClampCoord(Width()), qm::ClampCoord(Height())),
                              FAngle, false);
}

void TGBarcode::Paint(qm::TCanvas& Canvas)
{
    const qm::TBarcodeSymbol& symbol = Symbol();
    const QRectF box(0, 0, qm::ClampCoord(Width()), qm::ClampCoord(Height()));
    QPainter& painter = Canvas.Painter();
    const QColor bars = qm::ColorToQColor(FBarColor);
    symbol.Draw(painter, box, FAngle, bars, qm::ColorToQColor(FBackColor), FTransparent, false);
    if (symbol.Valid())
        return;
    // Why there are no bars, inside a frame, so the object stays visible.
    painter.save();
    painter.setPen(QPen(bars, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(6, int(11 * Zoom)));
    painter.setFont(font);
    painter.drawText(box.adjusted(3, 3, -3, -3), Qt::AlignCenter | Qt::TextWordWrap,
                     symbol.Reason());
    painter.restore();
}

void TGBarcode::PrintObject(qm::TReport& Report, double X, double Y)
{
    const qm::TBarcodeSymbol& symbol = Symbol();
    if (!symbol.Valid()) {
        Report.NoteOnce(PrintNotice());
        return;
    }
    // The object's box on the sheet; the symbol snaps its modules to the
    // device's dots inside it.
    const TSheetPlace place(Report, X, Y, Left(), Top());
    Report.StretchMetafile(place.XInches(0), place.YInches(0), place.XInches(Width()),
                           place.YInches(Height()),
                           [this, &symbol](QPainter& Painter, const QRectF& DeviceRect) {
                               symbol.Draw(Painter, DeviceRect, FAngle,
                                           qm::ColorToQColor(FBarColor),
                                           qm::ColorToQColor(FBackColor), FTransparent, true);
                           });
}

void TGBarcode::BuildObjectMenu()
{
    TGGraphicControl::BuildObjectMenu();
    QMenu& menu = *ObjectMenu;
    menu.addSeparator();
    MenuCommand(menu.addAction(QStringLiteral("Barcode Properties\u2026")),
                [this]() { EditBarcode(); });
}

bool TGBarcode::EditBarcode()
{
    TGetBarcode dialog(qm::MainForm());
    dialog.SetValues(FSymbology, FData, FShowText, FBarColor, FBackColor, FTransparent, FErrorLevel,
                     FAngle);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const bool changed = HoldReports([&]() {
        SetSymbology(dialog.Symbology());
        SetData(dialog.Data());
        SetShowText(dialog.ShowText());
        SetBarColor(dialog.BarColor());
        SetBackColor(dialog.BackColor());
        SetTransparent(dialog.Transparent());
        SetErrorLevel(dialog.ErrorLevel());
        SetAngle(dialog.Angle());
    });
    if (changed)
        NotifyChanged();
    return true;
}
