#include "platform/TNumEdit.h"

#include <QFocusEvent>
#include <QLocale>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <cmath>

namespace qm {

namespace {

// A value as decimal digits rounded to Places after the point: the value is
// taken to 15 significant digits first, then rounded, halves away from zero.
// Returns the integer digits (no leading zeros, "" for zero) and exactly
// Places fraction digits.
void RoundedDigits(double Value, int Places, QString& Whole, QString& Fraction)
{
    Whole.clear();
    Fraction = QString(Places, QLatin1Char('0'));
    const double magnitude = std::fabs(Value);
    if (!(magnitude > 0) || !std::isfinite(magnitude))
        return;
    // "d.dddddddddddddde+XX": 15 significant digits and the exponent.
    const QString e = QString::number(magnitude, 'e', 14);
    const qsizetype ePos = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(ePos).remove(QLatin1Char('.'));
    int exponent = e.mid(ePos + 1).toInt();
    // digits[k] stands for 10^(exponent - k); keep those down to 10^-Places.
    const int keep = exponent + 1 + Places;
    if (keep < 0)
        return;
    if (keep < digits.size()) {
        const bool up = digits.at(keep) >= QLatin1Char('5');
        digits.truncate(keep);
        if (up) {
            int k = keep - 1;
            while (k >= 0 && digits.at(k) == QLatin1Char('9'))
                digits[k--] = QLatin1Char('0');
            if (k >= 0) {
                digits[k] = QChar(digits.at(k).unicode() + 1);
            } else {
                // A carry past the first digit adds one place in front.
                digits.prepend(QLatin1Char('1'));
                ++exponent;
            }
        }
    } else {
        digits += QString(keep - digits.size(), QLatin1Char('0'));
    }
    // digits now spans 10^exponent .. 10^-Places (exponent may have grown).
    const int wholeCount = exponent + 1;
    QString all = digits;
    if (wholeCount <= 0)
        all.prepend(QString(-wholeCount, QLatin1Char('0')));
    const qsizetype wholeDigits = all.size() - Places;
    Whole = all.left(wholeDigits);
    Fraction = all.mid(wholeDigits);
    while (Whole.startsWith(QLatin1Char('0')))
        Whole.remove(0, 1);
}

// One section of a display format applied to a non-negative value.
QString FormatSection(const QString& Section, double Value)
{
    const qsizetype first = Section.indexOf(QRegularExpression(QStringLiteral("[0#.]")));
    if (first < 0)
        return Section; // no placeholders: the text itself
    qsizetype last = first;
    for (qsizetype i = first; i < Section.size(); ++i)
        if (Section[i] == QLatin1Char('0') || Section[i] == QLatin1Char('#') ||
            Section[i] == QLatin1Char('.'))
            last = i;
    const QString prefix = Section.left(first);
    const QString suffix = Section.mid(last + 1);
    const QString body = Section.mid(first, last - first + 1);
    const qsizetype point = body.indexOf(QLatin1Char('.'));
    const QString wholePart = point < 0 ? body : body.left(point);
    const QString fractionPart = point < 0 ? QString() : body.mid(point + 1);
    const int minWhole = int(wholePart.count(QLatin1Char('0')));
    const int maxFraction =
        int(fractionPart.count(QLatin1Char('0')) + fractionPart.count(QLatin1Char('#')));
    const int minFraction = int(fractionPart.count(QLatin1Char('0')));

    QString whole;
    QString fraction;
    RoundedDigits(Value, maxFraction, whole, fraction);
    while (whole.size() < minWhole)
        whole.prepend(QLatin1Char('0'));
    while (fraction.size() > minFraction && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString shown = whole;
    if (!fraction.isEmpty())
        shown += QLatin1Char('.') + fraction;
    return prefix + shown + suffix;
}

bool RoundsToZero(const QString& Section, double Value)
{
    const qsizetype point = Section.indexOf(QLatin1Char('.'));
    int places = 0;
    for (qsizetype i = point + 1; point >= 0 && i < Section.size(); ++i)
        if (Section[i] == QLatin1Char('0') || Section[i] == QLatin1Char('#'))
            ++places;
    QString whole;
    QString fraction;
    RoundedDigits(Value, places, whole, fraction);
    return whole.isEmpty() && !fraction.contains(QRegularExpression(QStringLiteral("[1-9]")));
}

} // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent)
{
    UpdateValidator();
    ShowValue();
}

void TNumEdit::SetValue(double Value)
{
    m_value = Value;
    ShowValue();
}

void TNumEdit::SetDecimals(int Decimals)
{
    m_decimals = qMax(0, Decimals);
    UpdateValidator();
    ShowValue();
}

void TNumEdit::SetDigits(int Digits)
{
    m_digits = qMax(1, Digits);
    UpdateValidator();
}

void TNumEdit::SetDisplayFormat(const QString& Format)
{
    m_displayFormat = Format;
    ShowValue();
}

void TNumEdit::TakeShownNumber()
{
    if (isReadOnly())
        return;
    // Through the display format and back: the value is what the box shows.
    SetValue(NumberIn(text()));
    SetValue(NumberIn(text()));
}

void TNumEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A pop-up (the context menu) takes the focus without leaving the box.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    Leave();
}

void TNumEdit::Leave()
{
    // Only text the user changed is taken: a value shown rounded (2.7813 as
    // "2.781", 215.9 mm as "216") keeps its precision when the focus merely
    // passes through, so switching units back and forth loses nothing.
    if (isModified())
        TakeShownNumber();
    emit Exit();
}

void TNumEdit::ShowValue()
{
    const QString format = m_displayFormat.isEmpty()
                               ? QStringLiteral("0.") + QString(m_decimals, QLatin1Char('0'))
                               : m_displayFormat;
    setText(FormatFloat(format, m_value));
}

void TNumEdit::UpdateValidator()
{
    // At most m_digits digits in all, at most m_decimals of them after the
    // separator: one alternative for each count of decimals.
    QStringList forms{QStringLiteral("[0-9]{0,%1}").arg(m_digits)};
    for (int k = 0; k <= qMin(m_decimals, m_digits); ++k)
        forms << QStringLiteral("[0-9]{0,%1}\\.[0-9]{0,%2}").arg(m_digits - k).arg(k);
    if (m_decimals == 0)
        forms.removeLast(); // no separator at all
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(forms.join(QLatin1Char('|'))), this));
}

QString TNumEdit::FormatFloat(const QString& Format, double Value)
{
    const QStringList sections = Format.split(QLatin1Char(';'));
    const QString& positive = sections.at(0);
    if (sections.size() >= 3 && !sections.at(2).isEmpty() && RoundsToZero(positive, Value))
        return FormatSection(sections.at(2), 0);
    if (Value < 0) {
        if (sections.size() >= 2 && !sections.at(1).isEmpty())
            return FormatSection(sections.at(1), -Value);
        // One section: a minus sign, unless the value shows as zero.
        if (!RoundsToZero(positive, -Value))
            return QLatin1Char('-') + FormatSection(positive, -Value);
        return FormatSection(positive, 0);
    }
    return FormatSection(positive, Value);
}

double TNumEdit::NumberIn(const QString& Text)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(Text.trimmed(), &ok);
    if (ok && std::isfinite(v))
        return v;
    QString kept;
    bool point = false;
    for (const QChar c : Text) {
        if (c.isDigit() && c.unicode() < 128) {
            kept += c;
        } else if (c == QLatin1Char('.') && !point) {
            kept += c;
            point = true;
        }
    }
    const double formed = QLocale::c().toDouble(kept, &ok);
    return ok && std::isfinite(formed) ? formed : 0.0;
}

} // namespace qm
