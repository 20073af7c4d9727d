/*
 * Checks a proposed name in order, unchanged, well formed, unique within the owner, and stores it
 * only once these checks pass, so a throw here leaves the old name in place.
 */
#include "document/ComponentName.h"

#include "document/StreamError.h"
#include "document/StreamFormat.h"
#include "platform/Component.h"

namespace qm {

namespace {

bool IsIdentStart(QChar c)
{
    // Plain ASCII ranges: QChar::isLetter would also admit accented letters.
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
}

bool IsIdentPart(QChar c)
{
    const char16_t u = c.unicode();
    return IsIdentStart(c) || (u >= '0' && u <= '9');
}

} // namespace

bool IsValidIdent(const QString& Name)
{
    if (Name.isEmpty() || !IsIdentStart(Name.front()))
        return false;
    for (QChar c : Name)
        if (!IsIdentPart(c))
            return false;
    return true;
}

void SetComponentName(TComponent& Component, const QString& Name)
{
    if (Name == Component.Name())
        return;
    if (!Name.isEmpty() && !IsValidIdent(Name))
        throw EStreamError(QString::fromLatin1(StreamMessages::InvalidComponentName).arg(Name));
    if (TComponent* owner = Component.Owner()) {
        TComponent* other = owner->FindComponent(Name);
        // The lookup can find Component itself, for instance when only the case of its name
        // changes, and that is no clash.
        if (other && other != &Component)
            throw EStreamError(QString::fromLatin1(StreamMessages::DuplicateName).arg(Name));
    }
    Component.SetName(Name);
}

} // namespace qm
