#pragma once
// TPositionSize: the "Position and Size" dialog. It shows the left and top
// edge, the width and the height of the selected objects' common rectangle
// at 100 % in inches or millimetres, in spin boxes that read and write the
// locale's decimal separator. The unit is the user's choice, read from the
// preferences file when the dialog is made and written back by OK.
//
// The opener presets the rectangle in design pixels (SetArea) and, after OK,
// reads back the fields the user changed (Changed): each in design pixels,
// the typed length at 96 pixels an inch rounded as the layout rounds its
// sizes (DesignPixels); a field left as it was comes back empty, so it keeps
// every object's own value even where the shown figure was rounded. Switching
// the unit shows the same lengths in the other unit and changes nothing.
// Values beyond the label are allowed, up to 100 inches either way.
//
// The button bar gives "Ok", "Cancel", "Help" (topic 40033) and the help
// pointer; every field explains itself through "What's this?".

#include <array>
#include <optional>
#include <QDialog>
#include <QRect>
#include <QString>

class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace qm {
class TDialogButtonBar;
} // namespace qm

class TPositionSize : public QDialog
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 40033;
    static constexpr int PixelsPerInch = 96;
    // The largest length a field takes, either way.
    static constexpr double MostInches = 100.0;

    enum class TUnit
    {
        Inches,
        Millimetres
    };

    explicit TPositionSize(QString PreferencesFile, QWidget* parent = nullptr);

    // The rectangle shown (design pixels at 100 %) and how many objects it
    // holds (the note under the fields says what several do).
    void SetArea(const QRect& Area, int ObjectCount);

    // The fields the user changed, in design pixels at 100 %.
    struct TChanged
    {
        std::optional<int> Left;
        std::optional<int> Top;
        std::optional<int> Width;
        std::optional<int> Height;
    };
    TChanged Changed() const;

    TUnit Unit() const { return m_unit; }
    void SetUnit(TUnit Value);
    // The unit kept in the preferences (inches unless millimetres were chosen).
    static TUnit ReadUnit(const QString& PreferencesFile);

    QLabel* LeftLabel = nullptr;
    QDoubleSpinBox* LeftEdit = nullptr;
    QLabel* TopLabel = nullptr;
    QDoubleSpinBox* TopEdit = nullptr;
    QLabel* WidthLabel = nullptr;
    QDoubleSpinBox* WidthEdit = nullptr;
    QLabel* HeightLabel = nullptr;
    QDoubleSpinBox* HeightEdit = nullptr;
    QGroupBox* UnitsBox = nullptr;
    QRadioButton* InchesButton = nullptr;
    QRadioButton* MillimetresButton = nullptr;
    QLabel* SeveralNote = nullptr;
    qm::TDialogButtonBar* ButtonBar = nullptr;

private:
    void OKButtonClick();
    void CancelbuttonClick();
    // Shows the preset rectangle in the current unit, every field unedited.
    void ShowArea();
    // Sets the ranges, places and steps of the unit on the four fields.
    void ApplyUnitToFields();
    std::array<QDoubleSpinBox*, 4> Fields() const;
    // Whether the user changed a field (0 left, 1 top, 2 width, 3 height).
    bool Edited(std::size_t Field) const;

    QString m_preferencesFile;
    TUnit m_unit = TUnit::Inches;
    QRect m_area;
    // The figures shown for the preset rectangle in the current unit, and
    // the fields changed before the last change of unit.
    std::array<double, 4> m_shown{};
    std::array<bool, 4> m_edited{};
};
