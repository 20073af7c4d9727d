#pragma once
// TGCounterLabel: the text label that numbers the printed labels. Its caption
// is TextBefore, the current value (padded with zeros to LeadingZeros digits)
// and TextAfter. A print or preview run calls ResetCounter once, so the first
// label shows Startingnumber, and NextLabel after every printed label, so the
// value rises by one after every RepeatEach labels. Everything else (font,
// layers, turning, background, painting and printing) is the text label's;
// the caption is rebuilt from the counter at every paint.
//
// Reading a file sets the properties in stored order, Startingnumber before
// LeadingZeros; the reset its setter makes waits until the whole object is
// read (Loaded), so the counter reads back exactly what the file holds.

#include "objects/TGBaseLabel.h"

class TGCounterLabel : public TGBaseLabel
{
public:
    // A file cannot ask for more digits than this (the dialog offers 0..9).
    static constexpr int MaxLeadingZeros = 32;

    explicit TGCounterLabel(qm::TComponent* AOwner = nullptr);

    static const qm::TClassInfo& StaticClassInfo();
    const qm::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // Published properties; each setter does nothing when the value is
    // unchanged and reports a change once it is made.
    const QString& TextBefore() const { return FTextBefore; }
    void SetTextBefore(const QString& Value);
    const QString& TextAfter() const { return FTextAfter; }
    void SetTextAfter(const QString& Value);
    int Startingnumber() const { return FStartingnumber; }
    // The counter jumps to the new start at once (ResetCounter).
    void SetStartingnumber(int Value);
    int RepeatEach() const { return FRepeatEach; }
    void SetRepeatEach(int Value);
    int LeadingZeros() const { return FLeadingZeros; }
    void SetLeadingZeros(int Value);

    // The number shown now, and how many labels have shown it so far.
    int CurrentValue = 1;
    int RepeatCount = 0;

    // Value in decimal with at least Digits digits (capped at
    // MaxLeadingZeros), the minus sign before the zeros; Digits <= 0 pads
    // nothing.
    static QString FormatValue(int Value, int Digits);
    // Caption := TextBefore + the formatted CurrentValue + TextAfter.
    void UpdateCaption();
    // The counter dialog; OK takes its five values and reports the change.
    // Returns true on OK.
    bool EditCounter();

    // With a record, the texts before and after with their fields filled
    // around the number; the caption as it stands without one.
    QString ShownCaption() const override;
    QStringList MergeTexts() const override { return {FTextBefore, FTextAfter}; }

    void Loaded() override;
    void BuildObjectMenu() override;
    void Paint(qm::TCanvas& Canvas) override;
    void NextLabel() override;
    void ResetCounter() override;

private:
    QString FTextBefore;
    QString FTextAfter;
    int FStartingnumber = 1;
    int FRepeatEach = 1;
    int FLeadingZeros = 0;
    // A start read from a file, to be applied once the object is read.
    bool m_resetWhenLoaded = false;
};
