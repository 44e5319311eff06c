// The Find dialog of the memory workbench: the pattern, and whether it is hex
// bytes or a text.
//
// The two kinds are one stop of the Tab order, at the chosen kind's button
// (the arrow keys move between them and choose): Tab from the pattern lands
// on the kind that is chosen.
#pragma once

#include "window/find_request.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace zembrit::ui {

class TFindDialog : public QDialog {
    Q_OBJECT

public:
    // Offers the last request: its pattern and its kind.
    explicit TFindDialog(const window::workbench::FindRequest& last, QWidget* parent = nullptr);

    // What the dialog holds now.
    window::workbench::FindRequest Request() const;

    QLineEdit* PatternEdit() const { return pattern_; }
    QRadioButton* HexButton() const { return hex_; }
    QRadioButton* TextButton() const { return text_; }

private:
    // The chosen kind's button takes Tab; the other one only a click.
    void FollowChosenKind();

    QLineEdit* pattern_ = nullptr;
    QRadioButton* hex_ = nullptr;
    QRadioButton* text_ = nullptr;
};

} // namespace zembrit::ui
