#include "tool/ToolCommands.h"

#include "document/StreamError.h"
#include "document/StreamFormat.h"
#include "document/TGLabelObjectFiler.h"
#include "document/TLabelLayout.h"
#include "document/TStreamable.h"
#include "layouts/ArtPictures.h"
#include "layouts/TTemplateCatalogue.h"
#include "objects/LabelObjects.h"
#include "objects/PictureFile.h"
#include "objects/TGImage.h"
#include "objects/TMergeFields.h"
#include "platform/Component.h"
#include "platform/Directories.h"
#include "platform/FileWrite.h"
#include "platform/GraphicControl.h"
#include "platform/Screen.h"
#include "platform/Version.h"
#include "printing/TPrintJob.h"
#include "surface/TGGraphicControl.h"
#include "surface/TGQuillmarkPanel.h"
#include "tool/ObjectJson.h"
#include "tool/PrintCommand.h"

#include <exception>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTextStream>

namespace qmtool {

namespace {

int usage(QTextStream& err, int status = 2)
{
    err << "usage: qmtool COMMAND [ARGS]\n"
           "commands:\n"
           "  dump FILE         the layout and every object of a label or transfer file, as JSON\n"
           "  resave IN OUT     read a label or transfer file and write it back as the same kind\n"
           "  render FILE --png OUT [--zoom PCT]\n"
           "                    draw a label file as the design panel shows it\n"
           "  print FILE (--pdf OUT | --printer NAME) [--labels N] [--skip POSITIONS]\n"
           "        [--nudge TOP,LEFT,VERT,HORIZ] [--outlines] [--crop-marks] [--mirror]\n"
           "        [--alignment-sheet]\n"
           "                    print a label file as the print dialog does, without a window;\n"
           "                    a printer gets the preferences' fine-tuning, a PDF file none\n"
           "                    unless --nudge gives it; --alignment-sheet prints the fine-tuning\n"
           "                    dialog's sheet of every position instead (no --labels, --skip)\n"
           "  print FILE --data FILE.csv [--copies N] [--allow-missing-fields]\n"
           "        (--pdf OUT | --printer NAME) [--skip POSITIONS] [--nudge ...]\n"
           "                    a merged run: one label per record of the CSV file, each N\n"
           "                    times; a field without a column stops it unless\n"
           "                    --allow-missing-fields prints it as empty text\n"
           "  fields FILE       the merge fields ({{Column}}) a design uses, one a line\n"
           "  catalogue build TSV OUT [--makers LIST]\n"
           "                    check a label-stock table and write it as a template catalogue;\n"
           "                    with the makers' LIST (one a line), every name begins with one\n"
           "                    of them, and the makers of the table are written beside OUT\n"
           "  catalogue dump FILE\n"
           "                    the records of a template catalogue, as JSON\n"
           "  picture PICTURE OUT.qm [--layout NAME]\n"
           "                    a label file of one picture object, loaded as \"Load Image From\n"
           "                    Disk\" loads it and sized to the picture (the layout from the\n"
           "                    template catalogue by name; the new design's layout by default)\n"
           "  paths             the application, user and label directories\n"
           "A FILE named *.qm is a label file, any other a transfer file; --transfer after\n"
           "the command reads FILE as a transfer file whatever its name.\n"
           "  --help            this list\n"
           "  --version         the version\n";
    return status;
}

// A label or transfer file read into a hidden design panel, as the program
// reads it at zoom 100 %.
struct TLoaded
{
    // Must stand before Panel, which is constructed with its address. Members are built in the
    // order of their declaration.
    qm::TComponent Owner;
    TGQuillmarkPanel Panel{&Owner};
    qm::TLabelLayout Layout = qm::DefaultLabelLayout();
    bool HasLayout = false;
    std::vector<qm::TGraphicControl*> Objects;

    // A failed read throws out of the constructor, so a command that has its TLoaded has a
    // complete design. Layout keeps its default when the file brings none.
    TLoaded(const QString& fileName, bool asTransfer)
    {
        // Only reading: the user's design clipboard file stays where it is.
        Panel.RemovesTransferFiles = false;
        Objects = ReadDesignFile(&Owner, &Panel, fileName, asTransfer, Layout, HasLayout);
    }
};

// fields FILE: the merge fields the design uses, one a line, each once.
int fields(const QString& fileName, bool asTransfer, QTextStream& out)
{
    TLoaded loaded(fileName, asTransfer);
    for (const QString& field : TMergeFields::FieldsOf(loaded.Panel))
        out << field << "\n";
    return 0;
}

int dump(const QString& fileName, bool asTransfer, QTextStream& out)
{
    TLoaded loaded(fileName, asTransfer);
    QJsonObject root;
    root.insert(QStringLiteral("file"), fileName);
    // The kind follows from the layout block and not from the file's name, so a transfer file that
    // carries a layout is shown as "label".
    root.insert(QStringLiteral("kind"), loaded.HasLayout ? QStringLiteral("label") : QStringLiteral("transfer"));
    if (loaded.HasLayout)
        root.insert(QStringLiteral("layout"), LayoutJson(loaded.Layout));
    QJsonArray objects;
    // Objects that aren't streamable have no properties to show and are left out of the array.
    for (qm::TGraphicControl* o : loaded.Objects)
        if (const qm::TStreamable* s = qm::AsStreamable(o))
            objects.append(ObjectJson(*s));
    root.insert(QStringLiteral("objects"), objects);
    out << QJsonDocument(root).toJson(QJsonDocument::Indented);
    return 0;
}

// The input is read in full before the output is written, so a read that fails leaves OUT
// untouched. What is written depends on the layout block found, and the name of OUT has no say in
// it.
int resave(const QString& in, const QString& outName, bool asTransfer, QTextStream& out)
{
    TLoaded loaded(in, asTransfer);
    qm::TGLabelObjectFiler filer;
    if (loaded.HasLayout)
        filer.WriteLabelFile(&loaded.Panel, outName, loaded.Layout);
    else
        filer.WriteObjects(loaded.Objects, outName);
    out << (loaded.HasLayout ? "label" : "transfer") << " file with " << loaded.Objects.size()
        << " objects written to " << outName << "\n";
    return 0;
}

// A picture of more pixels than this (256 megapixels, 1 GB) is not made.
constexpr double MaxRenderPixels = double(1 << 28);

int render(const QStringList& args, bool asTransfer, QTextStream& out, QTextStream& err)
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
    TLoaded loaded(file, asTransfer);
    TGQuillmarkPanel& panel = loaded.Panel;
    // The surface as the main window shows it: the label's size and shape at
    // 100 %, its dotted outline, then the zoom asked for.
    panel.SetDrawOutline(true);
    // A layout that cannot be printed is not drawn either, and a label too
    // large for one picture is refused before anything is sized from it.
    const QString problem = qm::TPrintJob::LayoutProblem(qm::DocumentPrecision(loaded.Layout));
    if (loaded.HasLayout && !problem.isEmpty()) {
        err << problem << "\n";
        return 1;
    }
    const QSize size = qm::DesignSize(loaded.Layout, qm::Screen().PixelsPerInch());
    const double zoomed = double(zoom) / 100.0;
    if (double(size.width()) * zoomed * double(size.height()) * zoomed > double(MaxRenderPixels)) {
        err << "The label is too large to render: " << size.width() << "x" << size.height()
            << " pixels at 100 %\n";
        return 1;
    }
    panel.resize(std::max(1, size.width()), std::max(1, size.height()));
    panel.SetShape(PanelShape(qm::LabelShapeOf(loaded.Layout.LabelShape)));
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

// picture PICTURE OUT.qm [--layout NAME]: one picture object at the label's
// corner, loaded as the object's "Load Image From Disk" loads a file with
// the browser's options as a new object presets them, and sized to the
// picture at 100 %.
int picture(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QStringList files;
    QString layoutName;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--layout") && i + 1 < args.size())
            layoutName = args[++i];
        else
            files << args[i];
    }
    if (files.size() != 2)
        return usage(err);
    qm::TLabelLayout layout = qm::DocumentPrecision(qm::DefaultLabelLayout());
    if (!layoutName.isEmpty()) {
        const QString catalogue = qm::TTemplateCatalogue::DefaultFileName();
        bool found = false;
        for (const qm::TLabelLayout& l : qm::TTemplateCatalogue::ReadAll(catalogue))
            if (l.LayoutName.compare(layoutName, Qt::CaseInsensitive) == 0) {
                layout = qm::DocumentPrecision(l);
                found = true;
                break;
            }
        if (!found) {
            err << "qmtool: no layout named " << layoutName << " in " << catalogue << "\n";
            return 1;
        }
    }
    qm::TPicture loaded;
    QString reason;
    qm::TPictureProblem problem = qm::TPictureProblem::None;
    if (!qm::LoadPictureFile(files[0], loaded, &reason, &problem)) {
        err << qm::PictureProblemMessage(problem) << " " << files[0] << ": " << reason << "\n";
        return 1;
    }
    qm::TComponent owner;
    TGQuillmarkPanel panel(&owner);
    // As the picture tool makes one, named as the panel names new objects.
    auto* image = new TGImage(&owner);
    image->Loaded();
    image->SetPicture(loaded);
    const QSize size = image->PictureSize();
    panel.PlaceObject(image, QRect(0, 0, size.width(), size.height()));
    // Smaller than the smallest dragged object, too: the picture's size.
    image->SetBounds(0, 0, std::max(1, size.width()), std::max(1, size.height()));
    qm::TGLabelObjectFiler().WriteLabelFile(&panel, files[1], layout);
    const char* kind = loaded.Kind() == qm::TGraphicKind::Bitmap ? "bitmap"
                       : loaded.IsEnhanced()                     ? "enhanced metafile"
                                                                 : "metafile";
    out << files[1] << ": " << kind << " " << image->Width() << "x" << image->Height() << " on "
        << layout.LayoutName << "\n";
    return 0;
}

// The table is a few dozen kilobytes; anything near this is not a table.
constexpr qint64 MaxTableSize = qint64(4) * 1024 * 1024;

// The makers' list given to the build: one maker a line, small.
bool readMakersList(const QString& fileName, QStringList& makers, QTextStream& err)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "Cannot open file " << fileName << "\n";
        return false;
    }
    const QByteArray bytes = file.read(qm::TTemplateCatalogue::MaxMakersFileSize + 1);
    if (file.error() != QFileDevice::NoError ||
        bytes.size() > qm::TTemplateCatalogue::MaxMakersFileSize) {
        err << "Cannot open file " << fileName << "\n";
        return false;
    }
    QStringList problems;
    if (QString::fromUtf8(bytes).toUtf8() != bytes)
        problems << QStringLiteral("the list is not valid UTF-8");
    else
        makers = qm::TTemplateCatalogue::ParseMakers(bytes, &problems);
    if (makers.isEmpty() && problems.isEmpty())
        problems << QStringLiteral("the list names no maker");
    for (const QString& problem : problems)
        err << fileName << ": " << problem << "\n";
    return problems.isEmpty();
}

int catalogueBuild(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // catalogue build TSV OUT [--makers LIST]
    if (args.size() != 4 && !(args.size() == 6 && args[4] == QLatin1String("--makers")))
        return -1;
    const QString table = args[2];
    const QString outName = args[3];
    QStringList makers;
    if (args.size() == 6 && !readMakersList(args[5], makers, err)) {
        err << "qmtool: no catalogue written\n";
        return 1;
    }
    QFile file(table);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "Cannot open file " << table << "\n";
        return 1;
    }
    const QByteArray bytes = file.read(MaxTableSize + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > MaxTableSize) {
        err << "Cannot open file " << table << "\n";
        return 1;
    }
    QStringList problems;
    const std::vector<qm::TLabelLayout> records =
        qm::TTemplateCatalogue::ParseTable(bytes, qm::ArtPictureNames(), makers, problems);
    if (!problems.isEmpty()) {
        for (const QString& problem : problems)
            err << table << ": " << problem << "\n";
        err << "qmtool: no catalogue written, " << problems.size() << " problems\n";
        return 1;
    }
    // The makers the table uses, in the list's order.
    QSet<QString> used;
    for (const qm::TLabelLayout& l : records)
        used.insert(qm::TTemplateCatalogue::SplitName(l.LayoutName, makers).Maker);
    QStringList written;
    for (const QString& maker : makers)
        if (used.contains(maker))
            written << maker;
    qm::TTemplateCatalogue::WriteFile(outName, records);
    out << records.size() << " records written to " << outName << "\n";
    const QString makersName = qm::TTemplateCatalogue::MakersFileName(outName);
    if (!makers.isEmpty() &&
        !qm::WriteWholeFile(makersName, qm::TTemplateCatalogue::EncodeMakers(written),
                            qm::TWriteTarget::UserFile)) {
        err << "Cannot create file " << makersName << "\n";
        return 1;
    }
    if (!makers.isEmpty())
        out << written.size() << " makers written to " << makersName << "\n";
    return 0;
}

// Uses the same LayoutJson as dump, so a record looks like the layout of a label file.
int catalogueDump(const QString& fileName, QTextStream& out)
{
    QJsonArray records;
    for (const qm::TLabelLayout& layout : qm::TTemplateCatalogue::ReadAll(fileName))
        records.append(LayoutJson(layout));
    QJsonObject root;
    root.insert(QStringLiteral("file"), fileName);
    root.insert(QStringLiteral("records"), records);
    out << QJsonDocument(root).toJson(QJsonDocument::Indented);
    return 0;
}

} // namespace

std::vector<qm::TGraphicControl*> ReadDesignFile(qm::TComponent* Owner, qm::TControlHost* Panel,
                                                 const QString& FileName, bool AsTransfer,
                                                 qm::TLabelLayout& Layout, bool& HasLayout)
{
    qm::TGLabelObjectFiler filer;
    // ReadAnyFile is handed HasLayout to report whether a layout was there. On the label path
    // below it is set by hand, as a label file can't be read without one.
    if (AsTransfer || !FileName.endsWith(QLatin1String(".qm"), Qt::CaseInsensitive))
        return filer.ReadAnyFile(Owner, Panel, FileName, Layout, HasLayout);
    // Tested first so that a missing file, or a directory, is reported as one that can't be
    // opened.
    if (!QFileInfo(FileName).isFile())
        throw qm::EStreamError(
            QString::fromLatin1(qm::StreamMessages::CannotOpenFile).arg(FileName));
    HasLayout = true;
    return filer.ReadLabelFile(Owner, Panel, Layout, FileName);
}

int Run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    // --transfer may stand anywhere after the command.
    QStringList args = arguments;
    bool asTransfer = false;
    if (!args.isEmpty() && args.first() != QLatin1String("catalogue"))
        asTransfer = args.removeAll(QStringLiteral("--transfer")) > 0;
    if (args.isEmpty())
        return usage(err);
    qm::RegisterLabelObjects();
    const QString command = args.first();
    try {
        if (command == QLatin1String("--help") || command == QLatin1String("-h"))
            return usage(out, 0);
        if (command == QLatin1String("--version")) {
            out << "qmtool " << qm::kVersion << "\n";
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
            return dump(args[1], asTransfer, out);
        if (command == QLatin1String("fields") && args.size() == 2)
            return fields(args[1], asTransfer, out);
        if (command == QLatin1String("resave") && args.size() == 3)
            return resave(args[1], args[2], asTransfer, out);
        if (command == QLatin1String("render"))
            return render(args, asTransfer, out, err);
        if (command == QLatin1String("picture"))
            return picture(args, out, err);
        if (command == QLatin1String("print"))
            return PrintCommand(args, out, err, asTransfer);
        if (command == QLatin1String("catalogue") && args.size() >= 2 &&
            args[1] == QLatin1String("build")) {
            const int rc = catalogueBuild(args, out, err);
            if (rc >= 0)
                return rc;
        }
        if (command == QLatin1String("catalogue") && args.size() == 3 && args[1] == QLatin1String("dump"))
            return catalogueDump(args[2], out);
    } catch (const std::exception& e) {
        err << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    err << "qmtool: unknown command or wrong arguments: " << args.join(QLatin1Char(' ')) << "\n";
    usage(err);
    return 2;
}

} // namespace qmtool
