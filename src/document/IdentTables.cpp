/*
 * Translates between numeric colour and cursor constants and their textual identifiers, in both
 * directions. Two constant arrays hold the pairs, and each is wrapped in one shared table object
 * that is built on first use and handed out by reference. Both lookups scan the entries in array
 * order and return an empty optional when nothing matches, so the caller decides how to treat an
 * unlisted number or name.
 */
#include "document/IdentTables.h"

#include "platform/Colors.h"

namespace qm {

namespace {

// Order matters only if two rows share a value: the scan stops at the first, so the earlier name
// is the one given back.
constexpr TIdentMapEntry ColorEntries[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
};

constexpr TIdentMapEntry CursorEntries[] = {
    {crDefault, "crDefault"},     {crArrow, "crArrow"},         {crCross, "crCross"},
    {crIBeam, "crIBeam"},         {crSize, "crSize"},           {crSizeNESW, "crSizeNESW"},
    {crSizeNS, "crSizeNS"},       {crSizeNWSE, "crSizeNWSE"},   {crSizeWE, "crSizeWE"},
    {crUpArrow, "crUpArrow"},     {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"},       {crHSplit, "crHSplit"},       {crVSplit, "crVSplit"},
    {crMultiDrag, "crMultiDrag"}, {crSQLWait, "crSQLWait"},     {crNo, "crNo"},
    {crAppStart, "crAppStart"},   {crHelp, "crHelp"},
};

} // namespace

// The value must match exactly; the name comes back in the spelling of the array.
std::optional<QString> TIdentTable::NameOf(std::int64_t Value) const
{
    for (const TIdentMapEntry& e : m_entries)
        if (e.Value == Value)
            return QString::fromLatin1(e.Name);
    return std::nullopt;
}

// Case is ignored but nothing is trimmed: "CLRED" finds clRed, while " clRed" finds nothing.
// Passing the result to NameOf therefore normalises the case of a name.
std::optional<std::int64_t> TIdentTable::ValueOf(const QString& Name) const
{
    for (const TIdentMapEntry& e : m_entries)
        if (Name.compare(QLatin1String(e.Name), Qt::CaseInsensitive) == 0)
            return e.Value;
    // An empty result keeps an unknown name distinct from an entry whose value is 0.
    return std::nullopt;
}

const TIdentTable& ColorIdents()
{
    // The span takes its length from the array, so a new row needs no count changed.
    // Initialisation of a local static is thread-safe and happens once.
    static const TIdentTable table{std::span<const TIdentMapEntry>(ColorEntries)};
    return table;
}

const TIdentTable& CursorIdents()
{
    static const TIdentTable table{std::span<const TIdentMapEntry>(CursorEntries)};
    return table;
}

} // namespace qm
