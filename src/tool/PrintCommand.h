#pragma once
// qmtool print: a print run without a window, through the same job and label
// loop as the print dialog (TPrintJob), to a PDF file or a printer.
//
//   print FILE (--pdf OUT | --printer NAME) [--labels N] [--skip POSITIONS]
//         [--nudge TOP,LEFT,VERT,HORIZ] [--outlines] [--crop-marks] [--mirror]
//         [--alignment-sheet]
//
// FILE is a label file (a transfer file prints on the default layout); which
// it is follows from its name (ReadDesignFile) unless AsTransfer is set.
// Positions are counted from 1 in the order the run visits a sheet (rows
// from the top, left to right); POSITIONS is a comma-separated list of
// positions and ranges ("2,5-7"). By default every position is used, the
// count is one full sheet and the nudges are those of the preferences file.
// --outlines, --crop-marks and --mirror are the print dialog's options;
// --alignment-sheet prints the fine-tuning dialog's alignment sheet of the
// layout instead of the design (nudged like any run). A PDF's page is the
// stock's sheet.

#include <QStringList>

class QTextStream;

namespace qmtool {

// Arguments starts with "print". Returns the exit status: 0 done, 1 the run
// failed, 2 wrong arguments.
int PrintCommand(const QStringList& Arguments, QTextStream& Out, QTextStream& Err,
                 bool AsTransfer = false);

} // namespace qmtool
