// The main window's preferences: the printer fine-tuning values and the
// default font of new text objects, kept in the preferences file.
#include "shell/TQMMainScreen.h"

#include "platform/IniFile.h"
#include "printing/FineTuningPreferences.h"
#include "surface/TGQuillmarkPanel.h"

namespace {
const QString DefaultFont = QStringLiteral("Default Font");
} // namespace

void TQMMainScreen::LoadPreferences()
{
    const qm::TIniFile ini(m_preferencesFile);
    FineTuning = qm::ReadFineTuning(ini);

    QFont font = LabelPanel->Font();
    font.setFamily(ini.ReadString(DefaultFont, QStringLiteral("Name"), QStringLiteral("Arial")));
    const int size = ini.ReadInteger(DefaultFont, QStringLiteral("Size"), 10);
    // A size a font cannot take (zero or less) keeps the usual 10 points.
    font.setPointSize(size > 0 ? size : 10);
    font.setBold(ini.ReadBool(DefaultFont, QStringLiteral("Bold"), false));
    font.setItalic(ini.ReadBool(DefaultFont, QStringLiteral("Italic"), false));
    font.setUnderline(ini.ReadBool(DefaultFont, QStringLiteral("Underline"), false));
    LabelPanel->SetFont(font);
}

void TQMMainScreen::SavePreferences()
{
    qm::TIniFile ini(m_preferencesFile);
    qm::WriteFineTuning(ini, FineTuning);
    const QFont font = LabelPanel->Font();
    ini.WriteString(DefaultFont, QStringLiteral("Name"), font.family());
    ini.WriteInteger(DefaultFont, QStringLiteral("Size"), font.pointSize());
    ini.WriteBool(DefaultFont, QStringLiteral("Bold"), font.bold());
    ini.WriteBool(DefaultFont, QStringLiteral("Italic"), font.italic());
    ini.WriteBool(DefaultFont, QStringLiteral("Underline"), font.underline());
}
