#pragma once
// JSON pictures of what a read produced: a label layout, and an object with
// every published property of its class chain and the value it holds, held
// objects nested under their property's name. qmtool dump prints them.

#include "document/TLabelLayout.h"

#include <QJsonObject>

namespace qm {
class TPersistent;
}

namespace qmtool {

QJsonObject LayoutJson(const qm::TLabelLayout& Layout);
// Class name, name (for components) and "properties" of Object.
QJsonObject ObjectJson(const qm::TPersistent& Object);

} // namespace qmtool
