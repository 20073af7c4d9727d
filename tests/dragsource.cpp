// A program that drags files, as a file manager does: its window (titled
// "Drag source", 160 x 120) starts a drag of the files named on its command
// line when the left button is pressed and moved in it, prints what became
// of it ("copy", "ignore", ...) once the drag is over, and ends a little
// later: the target reads the files' names from it after the drop.
#include <cstdio>
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {

class TSource : public QWidget
{
public:
    explicit TSource(QList<QUrl> urls) : m_urls(std::move(urls))
    {
        setWindowTitle(QStringLiteral("Drag source"));
        resize(160, 120);
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!(event->buttons() & Qt::LeftButton) || m_dragging)
            return;
        m_dragging = true;
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls(m_urls);
        drag->setMimeData(data);
        const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
        std::printf("%s\n", done == Qt::CopyAction ? "copy" : done == Qt::MoveAction ? "move"
                            : done == Qt::LinkAction ? "link" : "ignore");
        std::fflush(stdout);
        // The target reads the files after the drop: answer it a while longer.
        QTimer::singleShot(3000, qApp, &QApplication::quit);
    }

private:
    QList<QUrl> m_urls;
    bool m_dragging = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QList<QUrl> urls;
    for (const QString& file : QApplication::arguments().mid(1))
        urls.append(QUrl::fromLocalFile(file));
    TSource source(urls);
    source.move(0, 0);
    source.show();
    return app.exec();
}
