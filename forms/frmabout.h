// The About window: names the program; "确定", Enter and Esc close it.
#pragma once

#include <QDialog>

namespace lht {

class FrmAbout final : public QDialog {
    Q_OBJECT
public:
    explicit FrmAbout(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void cmdOK_Click();
};

}  // namespace lht
