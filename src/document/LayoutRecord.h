#pragma once
// The 18 values of a label layout in the stream encoding, in field order,
// with every text cut to its field's maximum length. A label file wraps them
// in a list after its objects; the template catalogue is a list of them.

namespace qm {

struct TLabelLayout;
class TReader;
class TWriter;

void WriteLayoutFields(TWriter& Writer, const TLabelLayout& Layout);
// Field by field, so that a failure leaves the fields read before it.
void ReadLayoutFields(TReader& Reader, TLabelLayout& Layout);

} // namespace qm
