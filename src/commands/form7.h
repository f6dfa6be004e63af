#pragma once

#include <QDialog>

#include <memory>

class QLineEdit;

namespace Ui {
class TForm7;
}

namespace norvix::commands {

// The learner-name dialog: "名前登録" (also Enter) accepts, "閉じる", Escape and the close
// box cancel. It is created once, so Edit1 keeps the name typed last.
class TForm7 final : public QDialog
{
    Q_OBJECT

public:
    explicit TForm7(QWidget *parent = nullptr);
    ~TForm7() override;

    QLineEdit *Edit1() const;

private:
    void BitBtn1Click();
    void BitBtn2Click();

    std::unique_ptr<Ui::TForm7> m_ui;
};

} // namespace norvix::commands
