#include "objects/TGImage.h"

#include "document/PropertyTable.h"
#include "document/TClassInfo.h"
#include "objects/PictureFile.h"
#include "objects/TGImageBrowser.h"
#include "objects/TSheetPlace.h"
#include "platform/MainForm.h"
#include "platform/MessageBoxes.h"
#include "platform/Rounding.h"
#include "platform/SafeMath.h"
#include "platform/Screen.h"
#include "report/TReport.h"

#include <QAction>
#include <QMenu>
#include <QPainter>

TGImage::TGImage(qm::TComponent* AOwner) : TGGraphicControl(AOwner)
{
    SetBounds(Left(), Top(), 105, 105);
    FPicture.OnChange = [this]() { PictureChanged(); };
}

const qm::TClassInfo& TGImage::StaticClassInfo()
{
    using P = qm::TProps<TGImage>;
    // Built at the first call and shared afterwards. The two defaults equal the members' initial
    // values in the header; change them together.
    static const qm::TClassInfo info(
        QStringLiteral("TGImage"), &TGGraphicControl::StaticClassInfo(),
        {
            P::Boolean("AutoSize", &TGImage::AutoSize, &TGImage::SetAutoSize).Default(false),
            P::Object("Picture", &TGImage::FPicture, &TGImage::SetPicture),
            P::Boolean("Stretch", &TGImage::Stretch, &TGImage::SetStretch).Default(true),
        },
        {}, qm::CreatorFor<TGImage>());
    return info;
}

void TGImage::SetAutoSize(bool Value)
{
    // False leaves FStretch alone, so both options can be off: the picture then shows unstretched
    // at 100 %.
    FAutoSize = Value;
    if (Value)
        FStretch = false;
    PictureChanged();
    // Reading a file sets the stored value through here: that is no change.
    if (!Loading())
        NotifyChanged();
}

void TGImage::SetStretch(bool Value)
{
    FStretch = Value;
    if (Value)
        FAutoSize = false;
    Invalidate();
}

QSize TGImage::PictureSize() const
{
    return m_view.NaturalSize(qm::Screen().PixelsPerInch());
}

bool TGImage::Opaque() const
{
    return m_view.Kind() == qm::TGraphicKind::Bitmap && !m_view.Image().isNull() &&
           !m_view.Image().hasAlphaChannel() && PictureSize() == QSize(Width(), Height());
}

void TGImage::PictureChanged()
{
    // The view must be refilled first, because PictureSize measures the view and not FPicture. A
    // size of zero, as with no picture, keeps the present bounds. At Zoom 1.5 a picture of 100 by
    // 60 gives an object of 150 by 90.
    m_view.SetPicture(FPicture);
    const QSize size = PictureSize();
    if (FAutoSize && size.width() > 0 && size.height() > 0) {
        // The picture's size in the design, shown at the current zoom.
        auto zoomed = [this](int v) { return static_cast<int>(qm::Round(double(v) * double(Zoom))); };
        FitBounds(Left(), Top(), zoomed(size.width()), zoomed(size.height()));
    }
    Invalidate();
}

void TGImage::BuildObjectMenu()
{
    TGGraphicControl::BuildObjectMenu();
    QMenu& menu = *ObjectMenu;
    menu.addSeparator();
    MenuCommand(menu.addAction(QStringLiteral("Load Image From Disk")), [this]() { LoadImage(); });
    menu.addSeparator();
    StretchItem = menu.addAction(QStringLiteral("Stretch to Fit"));
    StretchItem->setCheckable(true);
    MenuCommand(StretchItem, [this]() {
        SetStretch(!FStretch);
        Invalidate();
        NotifyChanged();
    });
    AutoSizeItem = menu.addAction(QStringLiteral("AutoSize"));
    AutoSizeItem->setCheckable(true);
    MenuCommand(AutoSizeItem, [this]() {
        SetAutoSize(!FAutoSize); // reports the change itself
        Invalidate();
    });
}

void TGImage::UpdatePopupMenu(QMenu*)
{
    // setChecked does not emit triggered, so refreshing the marks cannot run the handlers above.
    if (StretchItem)
        StretchItem->setChecked(FStretch);
    if (AutoSizeItem)
        AutoSizeItem->setChecked(FAutoSize);
}

void TGImage::LoadImage()
{
    const std::weak_ptr<int> alive = LifeToken();
    TGImageBrowser browser(qm::MainForm());
    browser.SetStretch(FStretch);
    browser.SetAutoSize(FAutoSize);
    if (browser.exec() != QDialog::Accepted || alive.expired())
        return;
    const QString fileName = browser.FileName();
    if (fileName.isEmpty())
        return;
    // Decoded into a picture of its own, so a file that fails keeps ours.
    qm::TPicture loaded;
    qm::TPictureProblem problem = qm::TPictureProblem::None;
    if (!qm::LoadPictureFile(fileName, loaded, nullptr, &problem)) {
        qm::ShowErrorBox(qm::PictureProblemMessage(problem));
        return;
    }
    // The options first, so the new picture sizes the object only when the
    // user left AutoSize on.
    FStretch = browser.Stretch();
    FAutoSize = browser.AutoSize();
    FPicture = loaded;
    PictureChanged();
    NotifyChanged();
}

QRect TGImage::Frame() const
{
    // Bounds read from a file may be anything: what is drawn stays within
    // what a painter handles.
    return QRect(0, 0, qm::ClampCoord(Width()), qm::ClampCoord(Height()));
}

void TGImage::Paint(qm::TCanvas& Canvas)
{
    const QSize size = PictureSize();
    const bool natural = Zoom == 1.0f;
    if (natural && FAutoSize && size.width() > 0 && size.height() > 0)
        FitBounds(Left(), Top(), size.width(), size.height());
    // The screen differs from paper here: unstretched at 100 % the picture
    // has its own size from the corner, cut off by the frame; paper always
    // fills the frame.
    const QRect target = (FStretch || !natural) ? Frame() : QRect(QPoint(0, 0), size);
    if (m_view.Kind() == qm::TGraphicKind::Metafile)
        m_view.Draw(Canvas.Painter(), QRectF(target));
    else if (!m_view.Image().isNull())
        Canvas.StretchDraw(target.left(), target.top(), target.left() + target.width(),
                           target.top() + target.height(), m_view.Image());
    // An object without a picture shows its frame on screen only.
    if (!FPicture.HasGraphic())
        Canvas.Rectangle(Frame());
}

void TGImage::PrintObject(qm::TReport& Report, double X, double Y)
{
    const TSheetPlace place(Report, X, Y, Left(), Top());
    const double x1 = place.XInches(0), y1 = place.YInches(0);
    const double x2 = place.XInches(Width()), y2 = place.YInches(Height());
    switch (m_view.Kind()) {
    case qm::TGraphicKind::Bitmap:
        Report.StretchBitmap(x1, y1, x2, y2, m_view.Image());
        break;
    case qm::TGraphicKind::Metafile: {
        // A picture too heavy to draw on every label of a page is drawn
        // once per run, as an image; the bitmaps of one drawn as vectors
        // are decoded once per run. Both are kept with the run's shared
        // images.
        const QByteArray key = m_view.RunKey();
        const qint64 weight = m_view.MetafileWeight();
        const bool keepBitmaps = qm::TReport::SharedImages() && !Report.DrawsAsImage(key, weight);
        qm::TRunImages& kept = Report.RunImages();
        const qm::TBitmapStore bitmaps = [&kept, &key](const QByteArray& bitmap,
                                                       const std::function<QImage()>& decode) {
            return kept.Image(key + ":bitmap:" + bitmap, decode);
        };
        Report.StretchMetafile(
            x1, y1, x2, y2,
            [&](QPainter& Painter, const QRectF& DeviceRect) {
                // Hatch cells keep their size in inches, as the report's own do.
                m_view.Draw(Painter, DeviceRect, QSizeF(Report.XDPI() / 96.0, Report.YDPI() / 96.0),
                            keepBitmaps ? &bitmaps : nullptr);
            },
            key, weight);
        break;
    }
    case qm::TGraphicKind::Icon:
    case qm::TGraphicKind::None:
        break;
    }
}
