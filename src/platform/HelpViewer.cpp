#include "platform/HelpViewer.h"

#include "platform/Directories.h"
#include "platform/WindowPlacement.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace qm {

namespace {

// The page area. Every page, found or not, goes through setSource so that the
// Back button walks the pages in the order they were seen; a page that cannot
// be read becomes a notice naming what is missing.
class THelpBrowser : public QTextBrowser
{
public:
    explicit THelpBrowser(QWidget* parent) : QTextBrowser(parent)
    {
        setObjectName(QStringLiteral("HelpBrowser"));
        setOpenLinks(true);
        setOpenExternalLinks(true); // web and mail links go to the desktop's programs
    }

    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type != QTextDocument::HtmlResource)
            return QTextBrowser::loadResource(type, name);
        QFile file(name.toLocalFile());
        // Help pages are a few kilobytes; a cap keeps a damaged file harmless.
        constexpr qint64 kMaxPageBytes = 4 << 20;
        if (name.isLocalFile() && file.open(QIODevice::ReadOnly))
            return QString::fromUtf8(file.read(kMaxPageBytes));
        return missingPage(name);
    }

private:
    static QString missingPage(const QUrl& name)
    {
        const QString base = QFileInfo(name.path()).completeBaseName();
        bool isTopic = false;
        const int topic = base.toInt(&isTopic);
        QString notice;
        if (isTopic)
            notice = QStringLiteral("The help topic %1 could not be found.").arg(topic);
        else if (base.compare(QLatin1String("contents"), Qt::CaseInsensitive) == 0)
            notice = QStringLiteral("The help contents could not be found.");
        else
            notice =
                QStringLiteral("The help page %1 could not be found.").arg(base.toHtmlEscaped());
        return QStringLiteral("<html><body><h2>Help not available</h2><p>%1</p>"
                              "<p>The help pages are kept in the folder %2.</p></body></html>")
            .arg(notice, (ApplicationDirectory() + QStringLiteral("help")).toHtmlEscaped());
    }
};

// The help window: buttons above the page.
class THelpViewer : public QWidget
{
public:
    THelpViewer() : QWidget(nullptr, Qt::Window)
    {
        setObjectName(QStringLiteral("HelpViewer"));
        setWindowTitle(QStringLiteral("Quillmark Help"));
        setAttribute(Qt::WA_DeleteOnClose);
        resize(640, 520);

        auto* contentsButton = new QPushButton(QStringLiteral("&Contents"), this);
        contentsButton->setObjectName(QStringLiteral("ContentsButton"));
        auto* backButton = new QPushButton(QStringLiteral("&Back"), this);
        backButton->setObjectName(QStringLiteral("BackButton"));
        backButton->setEnabled(false);
        m_browser = new THelpBrowser(this);

        auto* buttons = new QHBoxLayout;
        buttons->addWidget(contentsButton);
        buttons->addWidget(backButton);
        buttons->addStretch();
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(buttons);
        layout->addWidget(m_browser);

        connect(contentsButton, &QPushButton::clicked, this,
                [this] { ShowPage(QStringLiteral("contents")); });
        connect(backButton, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
        connect(m_browser, &QTextBrowser::backwardAvailable, backButton, &QWidget::setEnabled);
    }

    void ShowPage(const QString& baseName)
    {
        const QString path =
            ApplicationDirectory() + QStringLiteral("help/") + baseName + QStringLiteral(".html");
        m_browser->setSource(QUrl::fromLocalFile(path), QTextDocument::HtmlResource);
    }

private:
    THelpBrowser* m_browser = nullptr;
};

QPointer<THelpViewer>& viewerSlot()
{
    static QPointer<THelpViewer> viewer;
    return viewer;
}

THelpViewer* viewer()
{
    QPointer<THelpViewer>& viewer = viewerSlot();
    if (!viewer) {
        // The window owns itself: it is deleted when closed, or when the
        // application quits while it is open.
        viewer = new THelpViewer;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, viewer, &QObject::deleteLater);
    }
    // A window opened while a modal dialog runs would be blocked by that
    // dialog, so help asked for from a dialog belongs to the dialog.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != viewer && viewer->parentWidget() != modal) {
        const QRect geometry = viewer->geometry();
        viewer->setParent(modal, Qt::Window);
        viewer->setGeometry(geometry);
    }
    return viewer;
}

void present(const QString& baseName)
{
    THelpViewer* window = viewer();
    window->ShowPage(baseName);
    // A new window opens in the middle of the screen; one already open stays
    // where the user has it.
    if (!window->isVisible())
        CenterForm(window, nullptr);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void ShowHelpTopic(int HelpContext)
{
    present(QString::number(HelpContext));
}

void ShowHelpContents()
{
    present(QStringLiteral("contents"));
}

QWidget* HelpViewerWindow()
{
    return viewerSlot();
}

} // namespace qm
