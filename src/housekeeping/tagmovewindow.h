// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;
class QScrollBar;

namespace Ui {
class TagMoveWindow;
}

namespace norvix::housekeeping {

// "ボタンの移動" (the design's TForm5): picks the new position of the current tag, with
// the scroll bar or typed, counted from 1. "　移 動　" (Enter) accepts; "閉じる" (Esc) and
// the close box cancel.
class TagMoveWindow final : public QDialog
{
    Q_OBJECT

public:
    explicit TagMoveWindow(QWidget *parent = nullptr);
    ~TagMoveWindow() override;

    // Shows the current position of count tags.
    void setPosition(int index, int count);
    // The chosen index (0 for the first), clamped to the tags; nothing when the box holds
    // no whole number.
    std::optional<int> chosenIndex(int count) const;

    QScrollBar *positionBar() const;  // ScrollBar1
    QLineEdit *positionEdit() const;  // Memo1
    QPushButton *moveButton() const;  // BitBtn1
    QPushButton *closeButton() const; // BitBtn2

private:
    void onScrollBarChanged(int value); // ScrollBar1Change
    void onCloseClicked();              // BitBtn2Click

    std::unique_ptr<Ui::TagMoveWindow> m_ui;
};

} // namespace norvix::housekeeping
