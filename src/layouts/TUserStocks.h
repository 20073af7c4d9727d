#pragma once
// TUserStocks: the label stocks the user keeps of their own, in "MyStocks.dat"
// in the user's folder. The file is a template catalogue of its own (the
// same list of layout records as QM2TPL.dat), and each stock is named
// "My stocks " followed by the user's name for it, so that it reads as any
// catalogue stock of the maker "My stocks".
//
// The layout editor adds to it ("Save as Stock…"), the catalogue dialog lists
// it under that maker and deletes from it. Every change reads the file,
// changes the list and writes the file whole (platform/FileWrite), so a
// failed write leaves the stocks as they were. A damaged file is reported
// with DamagedMessage and never written over: the stocks in it are the
// user's work.
//
// A stock has the sheet of a user-defined layout (no printer type, product
// type or art); its lengths are kept to 1/10000 inch, as the catalogue's are,
// so that the editor's single-precision values read as the user typed them.

#include "document/TLabelLayout.h"
#include "layouts/TTemplateCatalogue.h"

#include <QString>
#include <vector>

namespace qm {

class TUserStocks
{
public:
    // The maker the catalogue dialog lists the user's stocks under.
    static constexpr const char* Maker = "My stocks";
    static constexpr int MaxStocks = TTemplateCatalogue::MaxRecords;
    // "My stocks " and the name stay within a layout name's 60 characters.
    static constexpr int MaxNameLength = MaxLayoutNameLength - 10;

    // "MyStocks.dat" in the user's folder.
    static QString DefaultFileName();

    // The stocks in the file, in file order (at most MaxStocks); none when
    // there is no file. A damaged file throws EStreamError with the reader's
    // message.
    static std::vector<TLabelLayout> Read(const QString& FileName);

    // What tells the user that the file could not be read (Reason: the
    // reader's message) and that it is left alone; Consequence says what
    // did not happen because of it.
    static QString DamagedMessage(const QString& FileName, const QString& Reason,
                                  const QString& Consequence);

    // Why Name cannot name a stock, or empty when it can.
    static QString NameProblem(const QString& Name);
    // "My stocks " + Name.
    static QString LayoutName(const QString& Name);
    // The user's name of a stock: its layout name without "My stocks ".
    static QString StockName(const QString& LayoutName);
    // A stock named Name with the sheet of Layout.
    static TLabelLayout MakeStock(const TLabelLayout& Layout, const QString& Name);

    // Whether the file holds a stock of that layout name (a damaged file
    // throws as Read does).
    static bool Contains(const QString& FileName, const QString& LayoutName);
    // Adds Stock, or replaces the stock of the same layout name in its
    // place. Throws EStreamError when the file is damaged, full or cannot be
    // written; the file is then unchanged.
    static void Save(const QString& FileName, const TLabelLayout& Stock);
    // Removes the stock of that layout name; false when there is none.
    // Throws as Save does.
    static bool Remove(const QString& FileName, const QString& LayoutName);

private:
    static void write(const QString& FileName, const std::vector<TLabelLayout>& Stocks);
};

} // namespace qm
