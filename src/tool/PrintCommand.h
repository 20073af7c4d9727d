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
//
//   print FILE --data FILE.csv [--copies N] [--allow-missing-fields] ...
//
// A merged run: one label per record of the CSV file (TCsvReader), each on N
// labels in a row (1 to 1000), at the selected positions as any run. A field
// of the design without a column in the file is named and stops the command
// unless --allow-missing-fields prints it as empty text; rows with missing
// or extra cells are said once; data that fails before or during the run
// ends it with the reader's message, exit status 1, and no output file.

#include <QStringList>

class QTextStream;

namespace qmtool {

// Arguments starts with "print". Returns the exit status: 0 done, 1 the run
// failed, 2 wrong arguments.
int PrintCommand(const QStringList& Arguments, QTextStream& Out, QTextStream& Err,
                 bool AsTransfer = false);

} // namespace qmtool
