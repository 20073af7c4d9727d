#include "tool/ToolCommands.h"

#include "document/StreamError.h"
#include "document/TGLabelObjectFiler.h"
#include "document/TLabelLayout.h"
#include "document/TStreamable.h"
#include "objects/LabelObjects.h"
#include "platform/Component.h"
#include "platform/Directories.h"
#include "platform/GraphicControl.h"
#include "platform/Screen.h"
#include "surface/TGGraphicControl.h"
#include "surface/TGQuillmarkPanel.h"
#include "tool/ObjectJson.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>
#include <exception>

namespace qmtool {

namespace {

int usage(QTextStream& err)
{
    err << "usage: qmtool COMMAND [ARGS]\n"
           "commands:\n"
           "  dump FILE         the layout and every object of a label or transfer file, as JSON\n"
           "  resave IN OUT     read a label or transfer file and write it back as the same kind\n"
           "  render FILE --png OUT [--zoom PCT]\n"
           "                    draw a label file as the design panel shows it\n"
           "  paths             the application, user and label directories\n"
           "  --version         the version\n";
    return 2;
}

// A label or transfer file read into a hidden design panel, as the program
// reads it at zoom 100 %.
struct TLoaded
{
    qm::TComponent Owner;
    TGQuillmarkPanel Panel{&Owner};
    qm::TLabelLayout Layout = qm::DefaultLabelLayout();
    bool HasLayout = false;
    std::vector<qm::TGraphicControl*> Objects;

    explicit TLoaded(const QString& fileName)
    {
        qm::TGLabelObjectFiler filer;
        Objects = filer.ReadAnyFile(&Owner, &Panel, fileName, Layout, HasLayout);
    }
};

int dump(const QString& fileName, QTextStream& out)
{
    TLoaded loaded(fileName);
    QJsonObject root;
    root.insert(QStringLiteral("file"), fileName);
    root.insert(QStringLiteral("kind"), loaded.HasLayout ? QStringLiteral("label") : QStringLiteral("transfer"));
    if (loaded.HasLayout)
        root.insert(QStringLiteral("layout"), LayoutJson(loaded.Layout));
    QJsonArray objects;
    for (qm::TGraphicControl* o : loaded.Objects)
        if (const qm::TStreamable* s = qm::AsStreamable(o))
            objects.append(ObjectJson(*s));
    root.insert(QStringLiteral("objects"), objects);
    out << QJsonDocument(root).toJson(QJsonDocument::Indented);
    return 0;
}

int resave(const QString& in, const QString& outName, QTextStream& out)
{
    TLoaded loaded(in);
    qm::TGLabelObjectFiler filer;
    if (loaded.HasLayout)
        filer.WriteLabelFile(&loaded.Panel, outName, loaded.Layout);
    else
        filer.WriteObjects(loaded.Objects, outName);
    out << (loaded.HasLayout ? "label" : "transfer") << " file with " << loaded.Objects.size()
        << " objects written to " << outName << "\n";
    return 0;
}

int render(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // render FILE --png OUT [--zoom PCT]
    QString file;
    QString png;
    int zoom = 100;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--png") && i + 1 < args.size()) {
            png = args[++i];
        } else if (args[i] == QLatin1String("--zoom") && i + 1 < args.size()) {
            bool ok = false;
            zoom = args[++i].toInt(&ok);
            if (!ok || zoom < 10 || zoom > 400) {
                err << "qmtool: --zoom takes a percentage from 10 to 400\n";
                return 2;
            }
        } else if (file.isEmpty()) {
            file = args[i];
        } else {
            return usage(err);
        }
    }
    if (file.isEmpty() || png.isEmpty())
        return usage(err);
    TLoaded loaded(file);
    TGQuillmarkPanel& panel = loaded.Panel;
    // The surface as the main window shows it: the label's size and shape at
    // 100 %, its dotted outline, then the zoom asked for.
    panel.SetDrawOutline(true);
    const QSize size = qm::DesignSize(loaded.Layout, qm::Screen().PixelsPerInch());
    panel.resize(std::max(1, size.width()), std::max(1, size.height()));
    if (loaded.Layout.LabelShape == QLatin1String("SR"))
        panel.SetShape(lsRectangle);
    else if (loaded.Layout.LabelShape == QLatin1String("EL"))
        panel.SetShape(lsEllipse);
    else if (loaded.Layout.LabelShape == QLatin1String("RR"))
        panel.SetShape(lsRoundRect);
    for (qm::TGraphicControl* o : loaded.Objects)
        if (auto* g = dynamic_cast<TGGraphicControl*>(o))
            g->Zoom = 1.0f;
    if (zoom != 100)
        panel.SetZoom(float(zoom) / 100.0f);
    const QImage image = panel.Image();
    if (!image.save(png, "PNG")) {
        err << "Cannot create file " << png << "\n";
        return 1;
    }
    out << png << " " << image.width() << "x" << image.height() << "\n";
    return 0;
}

} // namespace

int Run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.isEmpty())
        return usage(err);
    qm::RegisterLabelObjects();
    const QString command = args.first();
    try {
        if (command == QLatin1String("--version")) {
            out << "qmtool 2.1c\n";
            return 0;
        }
        if (command == QLatin1String("paths") && args.size() == 1) {
            out << "application " << qm::ApplicationDirectory() << "\n"
                << "user " << qm::UserDirectory() << "\n"
                << "labels " << qm::LabelDirectory() << "\n"
                << "preferences " << qm::PreferencesFileName() << "\n";
            return 0;
        }
        if (command == QLatin1String("dump") && args.size() == 2)
            return dump(args[1], out);
        if (command == QLatin1String("resave") && args.size() == 3)
            return resave(args[1], args[2], out);
        if (command == QLatin1String("render"))
            return render(args, out, err);
    } catch (const std::exception& e) {
        err << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    err << "qmtool: unknown command or wrong arguments: " << args.join(QLatin1Char(' ')) << "\n";
    usage(err);
    return 2;
}

} // namespace qmtool
