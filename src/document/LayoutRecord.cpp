/*
 * Moves a layout through the stream as a bare run of values with no field names. Only the position
 * of a value says which field it belongs to, so the two functions must list the same fields with
 * the same kinds in the same order. A field added, dropped or moved in one needs the same change
 * in the other, and data already written would then no longer line up.
 */
#include "document/LayoutRecord.h"

#include "document/TLabelLayout.h"
#include "document/TReader.h"
#include "document/TWriter.h"

namespace qm {

void WriteLayoutFields(TWriter& w, const TLabelLayout& l)
{
    w.PutString(l.LayoutName.left(MaxLayoutNameLength));
    w.PutFloat(l.LabelHeight);
    w.PutFloat(l.LabelWidth);
    w.PutInteger(l.NumberAcross);
    w.PutInteger(l.NumberDown);
    w.PutFloat(l.TopMargin);
    w.PutFloat(l.LeftMargin);
    w.PutFloat(l.HorizontalPitch);
    w.PutFloat(l.VerticalPitch);
    w.PutFloat(l.PageWidth);
    w.PutFloat(l.PageHeight);
    w.PutFloat(l.CentreGapAcross);
    w.PutFloat(l.CentreGapDown);
    w.PutString(l.PrinterType.left(MaxPrinterTypeLength));
    w.PutString(l.PaperCode.left(MaxPaperCodeLength));
    w.PutString(l.LabelShape.left(MaxLabelShapeLength));
    w.PutString(l.ProductType.left(MaxProductTypeLength));
    w.PutString(l.ArtName.left(MaxArtNameLength));
}

void ReadLayoutFields(TReader& r, TLabelLayout& l)
{
    // The whole string is taken before it is cut, so an overlong text from the stream cannot shift
    // the values after it.
    l.LayoutName = r.TakeString().left(MaxLayoutNameLength);
    l.LabelHeight = r.TakeFloat();
    l.LabelWidth = r.TakeFloat();
    l.NumberAcross = r.TakeInteger();
    l.NumberDown = r.TakeInteger();
    l.TopMargin = r.TakeFloat();
    l.LeftMargin = r.TakeFloat();
    l.HorizontalPitch = r.TakeFloat();
    l.VerticalPitch = r.TakeFloat();
    l.PageWidth = r.TakeFloat();
    l.PageHeight = r.TakeFloat();
    l.CentreGapAcross = r.TakeFloat();
    l.CentreGapDown = r.TakeFloat();
    l.PrinterType = r.TakeString().left(MaxPrinterTypeLength);
    l.PaperCode = r.TakeString().left(MaxPaperCodeLength);
    l.LabelShape = r.TakeString().left(MaxLabelShapeLength);
    l.ProductType = r.TakeString().left(MaxProductTypeLength);
    l.ArtName = r.TakeString().left(MaxArtNameLength);
}

} // namespace qm
