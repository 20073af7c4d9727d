#include "objects/TGCounterLabel.h"

#include "document/PropertyTable.h"
#include "document/TClassInfo.h"
#include "objects/TGetCounter.h"
#include "objects/TMergeFields.h"
#include "platform/MainForm.h"
#include "platform/TSpinEdit.h"

#include <algorithm>
#include <cstdint>
#include <QAction>
#include <QLineEdit>
#include <QMenu>

TGCounterLabel::TGCounterLabel(qm::TComponent* AOwner) : TGBaseLabel(AOwner) {}

const qm::TClassInfo& TGCounterLabel::StaticClassInfo()
{
    using P = qm::TProps<TGCounterLabel>;
    static const qm::TClassInfo info(
        QStringLiteral("TGCounterLabel"), &TGBaseLabel::StaticClassInfo(),
        {
            P::Text("TextBefore", &TGCounterLabel::TextBefore, &TGCounterLabel::SetTextBefore),
            P::Text("TextAfter", &TGCounterLabel::TextAfter, &TGCounterLabel::SetTextAfter),
            P::Integer("Startingnumber", &TGCounterLabel::Startingnumber,
                       &TGCounterLabel::SetStartingnumber),
            P::Integer("RepeatEach", &TGCounterLabel::RepeatEach, &TGCounterLabel::SetRepeatEach),
            P::Integer("LeadingZeros", &TGCounterLabel::LeadingZeros,
                       &TGCounterLabel::SetLeadingZeros),
        },
        {}, qm::CreatorFor<TGCounterLabel>());
    return info;
}

void TGCounterLabel::SetTextBefore(const QString& Value)
{
    if (Value == FTextBefore)
        return;
    FTextBefore = Value;
    Invalidate();
    NotifyChanged();
}

void TGCounterLabel::SetTextAfter(const QString& Value)
{
    if (Value == FTextAfter)
        return;
    FTextAfter = Value;
    Invalidate();
    NotifyChanged();
}

void TGCounterLabel::SetStartingnumber(int Value)
{
    if (Value == FStartingnumber)
        return;
    FStartingnumber = Value;
    // While the file is read the texts and the digits may still follow.
    if (Loading())
        m_resetWhenLoaded = true;
    else
        ResetCounter();
    NotifyChanged();
}

void TGCounterLabel::SetRepeatEach(int Value)
{
    if (Value == FRepeatEach)
        return;
    FRepeatEach = Value;
    Invalidate();
    NotifyChanged();
}

void TGCounterLabel::SetLeadingZeros(int Value)
{
    if (Value == FLeadingZeros)
        return;
    FLeadingZeros = Value;
    Invalidate();
    NotifyChanged();
}

QString TGCounterLabel::FormatValue(int Value, int Digits)
{
    // The magnitude in 64 bits, so that the lowest 32-bit value has one too.
    const std::int64_t v = Value;
    QString digits = QString::number(v < 0 ? -v : v);
    const int wanted = std::min(Digits, MaxLeadingZeros);
    if (digits.size() < wanted)
        digits.prepend(QString(wanted - digits.size(), QLatin1Char('0')));
    return v < 0 ? QLatin1Char('-') + digits : digits;
}

void TGCounterLabel::UpdateCaption()
{
    // The caption follows from the counter; deriving it changes nothing the
    // user did, so it is not reported.
    HoldReports([this]() {
        SetCaption(FTextBefore + FormatValue(CurrentValue, FLeadingZeros) + FTextAfter);
    });
}

QString TGCounterLabel::ShownCaption() const
{
    const qm::TMergeRecord* record = MergeRecord();
    if (!record)
        return Caption();
    return TMergeFields::ExpandLine(FTextBefore, record) +
           FormatValue(CurrentValue, FLeadingZeros) + TMergeFields::ExpandLine(FTextAfter, record);
}

void TGCounterLabel::ResetCounter()
{
    CurrentValue = FStartingnumber;
    RepeatCount = 0;
    UpdateCaption();
    Invalidate();
}

void TGCounterLabel::NextLabel()
{
    // A repeat count of 0 or less never advances the value.
    if (FRepeatEach <= 0)
        return;
    ++RepeatCount;
    if (RepeatCount < FRepeatEach)
        return;
    RepeatCount = 0;
    // The stored value is 32 bits: past the highest it wraps to the lowest.
    CurrentValue = static_cast<int>(static_cast<std::uint32_t>(CurrentValue) + 1u);
    // The caption is the next label's at once, whether or not a paint comes.
    UpdateCaption();
    Repaint();
}

void TGCounterLabel::Paint(qm::TCanvas& Canvas)
{
    UpdateCaption();
    TGBaseLabel::Paint(Canvas);
    // The next paint measures the caption again.
    TGBaseLabel::BoundsChanged();
}

void TGCounterLabel::Loaded()
{
    if (m_resetWhenLoaded) {
        // The start a file gave: the counter stands on it, and the caption
        // stays the one the file holds until the next paint rebuilds it.
        m_resetWhenLoaded = false;
        CurrentValue = FStartingnumber;
        RepeatCount = 0;
    }
    TGBaseLabel::Loaded();
}

void TGCounterLabel::BuildObjectMenu()
{
    TGBaseLabel::BuildObjectMenu();
    QMenu& menu = *ObjectMenu;
    menu.addSeparator();
    MenuCommand(menu.addAction(QStringLiteral("Counter Settings")), [this]() { EditCounter(); });
    AddRotationMenu();
}

bool TGCounterLabel::EditCounter()
{
    TGetCounter dialog(qm::MainForm());
    dialog.RepeatFor->SetValue(FRepeatEach);
    dialog.StartingNumber->SetValue(FStartingnumber);
    dialog.TextBefore->setText(FTextBefore);
    dialog.TextAfter->setText(FTextAfter);
    dialog.LeadingZeros->SetValue(FLeadingZeros);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    HoldReports([&]() {
        SetStartingnumber(dialog.StartingNumber->Value());
        SetRepeatEach(dialog.RepeatFor->Value());
        SetTextBefore(dialog.TextBefore->text());
        SetTextAfter(dialog.TextAfter->text());
        SetLeadingZeros(dialog.LeadingZeros->Value());
        // The object is sized to the caption as it will show, leading zeros
        // included, so that the text after the number is not cut off.
        SetCaption(FTextBefore + FormatValue(CurrentValue, FLeadingZeros) + FTextAfter);
        if (Angle() == 0) {
            SetWidth(10);
            FitToText();
        }
        Invalidate();
    });
    NotifyChanged();
    return true;
}
