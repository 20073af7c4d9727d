#pragma once
// TSheetFields: the sheet geometry of a layout as the layout and print
// dialogs hold it while they are open: the ten lengths in single precision
// (the precision the document keeps them in), the two counts and the paper
// code. The dialogs derive from it, so the fields carry their own names.

#include "document/TLabelLayout.h"

#include <cstdint>
#include <QString>

namespace qm {

struct TSheetFields
{
    float LabelHeight = 0;
    float LabelWidth = 0;
    std::int32_t NumberAcross = 0;
    std::int32_t NumberDown = 0;
    float TopMargin = 0;
    float LeftMargin = 0;
    float HorizontalPitch = 0;
    float VerticalPitch = 0;
    float PageWidth = 0;
    float PageHeight = 0;
    QString PaperCode;

    // The fields from Layout (the paper code cut to its field's length).
    void TakeSheet(const TLabelLayout& Layout)
    {
        LabelHeight = float(Layout.LabelHeight);
        LabelWidth = float(Layout.LabelWidth);
        NumberAcross = Layout.NumberAcross;
        NumberDown = Layout.NumberDown;
        TopMargin = float(Layout.TopMargin);
        LeftMargin = float(Layout.LeftMargin);
        HorizontalPitch = float(Layout.HorizontalPitch);
        VerticalPitch = float(Layout.VerticalPitch);
        PageWidth = float(Layout.PageWidth);
        PageHeight = float(Layout.PageHeight);
        PaperCode = Layout.PaperCode.left(MaxPaperCodeLength);
    }
    // The fields into Layout; its other fields stay.
    void PutSheet(TLabelLayout& Layout) const
    {
        Layout.LabelHeight = LabelHeight;
        Layout.LabelWidth = LabelWidth;
        Layout.NumberAcross = NumberAcross;
        Layout.NumberDown = NumberDown;
        Layout.TopMargin = TopMargin;
        Layout.LeftMargin = LeftMargin;
        Layout.HorizontalPitch = HorizontalPitch;
        Layout.VerticalPitch = VerticalPitch;
        Layout.PageWidth = PageWidth;
        Layout.PageHeight = PageHeight;
        Layout.PaperCode = PaperCode;
    }
};

} // namespace qm
