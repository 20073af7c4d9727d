#pragma once
// The registry of object kinds: the one place that lists them. A kind is one
// registration (RegisterObjectKind): its class, which the stream reader may
// then create; its drawing tools, each with its number (the panel state),
// the name and picture of its tool-bar button, its hint and "What's this?"
// text, the name of the step its drop makes, its item in the Insert menu
// with its mnemonic and shortcut, and the create / prepare / edit hooks the
// panel runs; and its help page. The panel takes its tools, their
// validity and step names from here, the main window its tool buttons,
// handlers and help texts, and the tests that walk every tool their list.
// The kinds themselves live in higher layers and register at start-up.

#include "surface/PanelTypes.h"
#include "surface/TGQuillmarkPanel.h"

#include <QKeySequence>
#include <QString>
#include <vector>

class QPainter;

namespace qm {

class TClassInfo;

// Paints a tool-bar picture on a square of ToolPictureSize logical units.
using TToolPicture = void (*)(QPainter&);

// One drawing tool.
struct TToolKind
{
    TLPanelState Id = psPointing; // the panel state it sets; fixed, tests and menus use it
    QString ButtonName;           // object name of its tool-bar button ("DrawLabelButton")
    QString Hint;                 // tool tip; "\r" breaks a line
    QString WhatsThis;            // the button's "What's this?" text
    QString StepName;             // the step a drop makes, as Undo shows it
    QString MenuCaption;          // its Insert menu item, the mnemonic marked by "&"
    QKeySequence Shortcut;        // the key of that item; unique among the window's keys
    TToolPicture Picture = nullptr;
    TGQuillmarkPanel::TToolFactory Hooks;
};

struct TObjectKind
{
    const TClassInfo* Class = nullptr; // nullptr: nothing for the reader
    int HelpContext = 0;               // its help page (the topic of its dialog); 0 for none
    std::vector<TToolKind> Tools;      // in the order of the tool bar
};

// Registers a kind: its class with the reader's class registry, its tools
// after those already registered. A tool whose number is registered already
// takes the place of the earlier one, so registering again changes nothing.
void RegisterObjectKind(TObjectKind Kind);

// The kinds in the order of registration.
const std::vector<TObjectKind>& ObjectKinds();

// Every drawing tool, in the order of the tool bar.
std::vector<const TToolKind*> DrawingTools();

// The tool of that number; nullptr for the pointer and for none.
const TToolKind* FindTool(TLPanelState Id);

// Sets the hooks of a registered tool; a number without a tool gets a tool
// with nothing else (a test's tool of its own). The pointer has none.
void SetToolHooks(TLPanelState Id, TGQuillmarkPanel::TToolFactory Hooks);

} // namespace qm
