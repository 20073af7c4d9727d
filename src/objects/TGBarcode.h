#pragma once
// TGBarcode: a barcode or 2D code on the label, encoded by libzint. The
// object keeps one encoded symbol (TBarcodeSymbol) and encodes again only
// when something the code depends on changes (symbology, data, the
// human-readable line, the error level), never per paint or per printed
// label. Screen and paper draw that one figure as vectors into the object's
// box; a symbol that could not be encoded shows as a framed box with the
// short reason on screen, prints nothing, and the print run notes once which
// object it was.
//
// Angle turns the code counter-clockwise in steps of 90 degrees, as a text
// turns; turning between upright and across swaps the box's sides (a file's
// stored size is already the turned one). The object menu adds "Barcode
// Properties…" (the TGetBarcode dialog) after the base's items.

#include "objects/TBarcodeSymbol.h"
#include "platform/Colors.h"
#include "surface/TGGraphicControl.h"

#include <QString>

class TGBarcode : public TGGraphicControl
{
public:
    static inline const QString DefaultData = QStringLiteral("12345678");

    explicit TGBarcode(qm::TComponent* AOwner = nullptr);

    static const qm::TClassInfo& StaticClassInfo();
    const qm::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // Published properties; each setter does nothing when the value is
    // unchanged, repaints and reports a change once it is made.
    qm::TBarcodeSymbology Symbology() const { return FSymbology; }
    void SetSymbology(qm::TBarcodeSymbology Value);
    const QString& Data() const { return FData; }
    void SetData(const QString& Value);
    bool ShowText() const { return FShowText; }
    void SetShowText(bool Value);
    qm::TColor BarColor() const { return FBarColor; }
    void SetBarColor(qm::TColor Value);
    qm::TColor BackColor() const { return FBackColor; }
    void SetBackColor(qm::TColor Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    qm::TBarcodeErrorLevel ErrorLevel() const { return FErrorLevel; }
    void SetErrorLevel(qm::TBarcodeErrorLevel Value);
    // 0, 90, 180 or 270; other values are ignored.
    int Angle() const { return FAngle; }
    void SetAngle(int Value);

    // The data as it is encoded: its merge fields filled from the current
    // record (TMergeFields), as typed without one.
    QString ShownData() const;
    QStringList MergeTexts() const override { return {FData}; }
    // The encoded symbol of ShownData, encoded now when it is out of date:
    // once for each change of what it depends on, so labels of one record
    // (and every label of a design without fields) share one encoding.
    const qm::TBarcodeSymbol& Symbol() const;
    // How many times this object ran the encoder.
    int EncodeCount() const { return m_encodeCount; }
    // The text the print run notes for a symbol that cannot be encoded.
    QString PrintNotice() const;
    // Where they lie on screen, in panel pixels relative to the object.
    QRectF ShownCodeRect() const;

    // The properties dialog; OK takes its values and reports the change
    // once. Returns true on OK.
    bool EditBarcode();

    void Paint(qm::TCanvas& Canvas) override;
    void PrintObject(qm::TReport& Report, double X, double Y) override;

protected:
    void BuildObjectMenu() override;

private:
    void Changed(bool Reencode);

    qm::TBarcodeSymbology FSymbology = qm::bcCode128;
    QString FData = DefaultData;
    bool FShowText = true;
    qm::TColor FBarColor = qm::clBlack;
    qm::TColor FBackColor = qm::clWhite;
    bool FTransparent = false;
    qm::TBarcodeErrorLevel FErrorLevel = qm::elMedium;
    int FAngle = 0;

    mutable qm::TBarcodeSymbol m_symbol;
    mutable bool m_encoded = false;
    mutable QString m_encodedData;
    mutable int m_encodeCount = 0;
};
