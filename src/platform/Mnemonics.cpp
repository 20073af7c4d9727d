#include "platform/Mnemonics.h"

#include <algorithm>
#include <functional>
#include <QAction>
#include <QHash>
#include <QMenu>
#include <QSet>
#include <vector>

namespace qm {

namespace {

// The character after a single "&" ("&&" is a literal ampersand), in lower
// case; a null character for none.
QChar MarkedCharacter(const QString& Text)
{
    for (qsizetype i = 0; i + 1 < Text.size(); ++i) {
        if (Text[i] != QLatin1Char('&'))
            continue;
        if (Text[i + 1] != QLatin1Char('&'))
            return Text[i + 1].toLower();
        ++i;
    }
    return QChar();
}

bool WordStart(const QString& Text, qsizetype i)
{
    return i == 0 || !Text[i - 1].isLetterOrNumber();
}

// The characters Text may take, best first: the initials of its words, then
// its other letters and digits.
std::vector<QChar> Candidates(const QString& Text)
{
    std::vector<QChar> found;
    const auto add = [&](QChar c) {
        c = c.toLower();
        if (std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
    };
    for (qsizetype i = 0; i < Text.size(); ++i)
        if (Text[i].isLetterOrNumber() && WordStart(Text, i))
            add(Text[i]);
    for (qsizetype i = 0; i < Text.size(); ++i)
        if (Text[i].isLetterOrNumber())
            add(Text[i]);
    return found;
}

// Text with "&" before C, at a word's start where C starts one.
QString Marked(const QString& Text, QChar C)
{
    qsizetype at = -1;
    for (qsizetype i = 0; i < Text.size() && at < 0; ++i)
        if (Text[i].toLower() == C && WordStart(Text, i))
            at = i;
    for (qsizetype i = 0; i < Text.size() && at < 0; ++i)
        if (Text[i].toLower() == C)
            at = i;
    return at < 0 ? Text : QString(Text).insert(at, QLatin1Char('&'));
}

} // namespace

void AddMnemonics(QMenu& Menu)
{
    const QList<QAction*> items = Menu.actions();
    QSet<QChar> reserved;
    std::vector<int> open; // the items to mark
    for (int i = 0; i < items.size(); ++i) {
        const QString text = items[i]->text();
        if (items[i]->isSeparator())
            continue;
        if (const QChar c = MarkedCharacter(text); !c.isNull())
            reserved.insert(c);
        else if (!text.contains(QLatin1Char('&')))
            open.push_back(i);
    }
    // As many items as can be get a character of their own (a matching by
    // augmenting paths, each item trying its best candidates first), so a
    // late item is not left without one because an earlier one took its
    // only free letter.
    std::vector<std::vector<QChar>> candidates;
    for (int i : open)
        candidates.push_back(Candidates(items[i]->text()));
    QHash<QChar, std::size_t> owner;
    std::vector<QChar> chosen(open.size());
    std::function<bool(std::size_t, QSet<QChar>&)> place = [&](std::size_t k, QSet<QChar>& seen) {
        for (QChar c : candidates[k]) {
            if (reserved.contains(c) || seen.contains(c))
                continue;
            seen.insert(c);
            const auto it = owner.constFind(c);
            if (it == owner.constEnd() || place(*it, seen)) {
                owner[c] = k;
                chosen[k] = c;
                return true;
            }
        }
        return false;
    };
    for (std::size_t k = 0; k < open.size(); ++k) {
        QSet<QChar> seen;
        place(k, seen);
    }
    for (std::size_t k = 0; k < open.size(); ++k)
        if (!chosen[k].isNull())
            items[open[k]]->setText(Marked(items[open[k]]->text(), chosen[k]));
    for (QAction* item : items)
        if (QMenu* sub = item->menu())
            AddMnemonics(*sub);
}

} // namespace qm
