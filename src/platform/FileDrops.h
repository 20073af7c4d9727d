#pragma once
// Files dragged from another program: a window takes the drag when it
// carries a file it wants, with the copy action (the files stay where they
// are), and refuses it otherwise, without a word.

#include <functional>
#include <QList>
#include <QUrl>

class QDropEvent;

namespace qm {

// Accepts Event (an entry, a move or the drop) when Wanted says yes to the
// URLs it carries, else ignores it; true when accepted.
bool TakeFileDrag(QDropEvent* Event, const std::function<bool(const QList<QUrl>& Urls)>& Wanted);

} // namespace qm
