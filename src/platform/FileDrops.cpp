#include "platform/FileDrops.h"

#include <QDropEvent>
#include <QMimeData>

namespace qm {

bool TakeFileDrag(QDropEvent* Event, const std::function<bool(const QList<QUrl>& Urls)>& Wanted)
{
    const QMimeData* data = Event->mimeData();
    if (!data || !data->hasUrls() || !Wanted(data->urls())) {
        Event->ignore();
        return false;
    }
    Event->setDropAction(Qt::CopyAction);
    Event->accept();
    return true;
}

} // namespace qm
