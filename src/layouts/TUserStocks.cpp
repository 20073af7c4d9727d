#include "layouts/TUserStocks.h"

#include "document/StreamError.h"
#include "document/StreamFormat.h"
#include "platform/Directories.h"
#include "platform/FileWrite.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qm {

namespace {

QString MakerPrefix()
{
    return QLatin1String(TUserStocks::Maker) + QLatin1Char(' ');
}

// A length to 1/10000 inch; what is not a finite number stays as it is.
double TenThousandths(double Inches)
{
    return std::isfinite(Inches) ? std::round(Inches * 10000.0) / 10000.0 : Inches;
}

std::vector<TLabelLayout>::iterator Find(std::vector<TLabelLayout>& Stocks,
                                         const QString& LayoutName)
{
    return std::find_if(Stocks.begin(), Stocks.end(),
                        [&](const TLabelLayout& l) { return l.LayoutName == LayoutName; });
}

// Every stock of the file, for a change that writes them all back: even
// those past the room the dialogs have are kept.
std::vector<TLabelLayout> AllStocks(const QString& FileName)
{
    return TTemplateCatalogue::ReadFileRecords(FileName, std::numeric_limits<int>::max());
}

} // namespace

QString TUserStocks::DefaultFileName()
{
    return UserDirectory() + QStringLiteral("MyStocks.dat");
}

std::vector<TLabelLayout> TUserStocks::Read(const QString& FileName)
{
    return TTemplateCatalogue::ReadFileRecords(FileName, MaxStocks);
}

QString TUserStocks::DamagedMessage(const QString& FileName, const QString& Reason,
                                    const QString& Consequence)
{
    return QStringLiteral("Your own stocks in %1 cannot be read: %2.\n\n%3 The file is left as "
                          "it is.")
        .arg(FileName, Reason, Consequence);
}

QString TUserStocks::NameProblem(const QString& Name)
{
    if (Name.trimmed().isEmpty())
        return QStringLiteral("Please type a name for the stock.");
    if (Name.trimmed() != Name)
        return QStringLiteral("The name must not begin or end with a blank.");
    if (Name.size() > MaxNameLength)
        return QStringLiteral("The name must not be longer than %1 characters.").arg(MaxNameLength);
    if (std::any_of(Name.begin(), Name.end(),
                    [](QChar c) { return c.category() == QChar::Other_Control; }))
        return QStringLiteral("The name must not hold tabs or line breaks.");
    return QString();
}

QString TUserStocks::LayoutName(const QString& Name)
{
    return MakerPrefix() + Name;
}

QString TUserStocks::StockName(const QString& LayoutName)
{
    return LayoutName.startsWith(MakerPrefix()) ? LayoutName.mid(MakerPrefix().size()) : LayoutName;
}

TLabelLayout TUserStocks::MakeStock(const TLabelLayout& Layout, const QString& Name)
{
    TLabelLayout l = Layout;
    l.LayoutName = LayoutName(Name);
    for (double* length :
         {&l.LabelHeight, &l.LabelWidth, &l.TopMargin, &l.LeftMargin, &l.HorizontalPitch,
          &l.VerticalPitch, &l.PageWidth, &l.PageHeight, &l.CentreGapAcross, &l.CentreGapDown})
        *length = TenThousandths(*length);
    l.PrinterType.clear();
    l.ProductType.clear();
    l.ArtName.clear();
    return StoredLayout(l);
}

bool TUserStocks::Contains(const QString& FileName, const QString& LayoutName)
{
    std::vector<TLabelLayout> stocks = AllStocks(FileName);
    return Find(stocks, LayoutName) != stocks.end();
}

void TUserStocks::Save(const QString& FileName, const TLabelLayout& Stock)
{
    std::vector<TLabelLayout> stocks = AllStocks(FileName);
    const auto it = Find(stocks, Stock.LayoutName);
    if (it != stocks.end()) {
        *it = Stock;
    } else {
        if (int(stocks.size()) >= MaxStocks)
            throw EStreamError(QStringLiteral("You keep %1 stocks of your own, as many as there "
                                              "is room for; delete one first.")
                                   .arg(MaxStocks));
        stocks.push_back(Stock);
    }
    write(FileName, stocks);
}

bool TUserStocks::Remove(const QString& FileName, const QString& LayoutName)
{
    std::vector<TLabelLayout> stocks = AllStocks(FileName);
    const auto it = Find(stocks, LayoutName);
    if (it == stocks.end())
        return false;
    stocks.erase(it);
    write(FileName, stocks);
    return true;
}

void TUserStocks::write(const QString& FileName, const std::vector<TLabelLayout>& Stocks)
{
    if (!WriteWholeFile(FileName, TTemplateCatalogue::Encode(Stocks), TWriteTarget::OwnFile))
        throw EStreamError(QString::fromLatin1(StreamMessages::CannotCreateFile).arg(FileName));
}

} // namespace qm
