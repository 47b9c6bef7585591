// The About window: names the program. "确定", Enter, Esc and the close box
// close it; it is discarded on close and created afresh the next time.
#pragma once

#include <QDialog>

class QPushButton;

namespace lht {

class FrmAbout final : public QDialog {
    Q_OBJECT
public:
    explicit FrmAbout(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void cmdOK_Click();
    QPushButton* cmdOK_ = nullptr;
};

}  // namespace lht
