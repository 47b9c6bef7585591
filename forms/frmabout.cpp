#include "forms/frmabout.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "resources/program_icon.h"
#include "forms/coloured_label.h"
#include "forms/panel_style.h"
#include "forms/twips.h"

namespace lht {

FrmAbout::FrmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmAbout"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("关于量衡通"));
    setFixedSize(px(6630), px(3195));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("picIcon"));
    icon->setPixmap(programIconPixmap(devicePixelRatioF()));
    icon->move(px(240), px(240));
    icon->adjustSize();

    // Dark blue by default, lighter where the palette's window is dark.
    auto* name = new ColouredLabel(QStringLiteral("量衡通"), QColor(0, 0, 192), this);
    name->setObjectName(QStringLiteral("Label2"));
    QFont nameFont = name->font();
    nameFont.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"),
                          QStringLiteral("Noto Sans CJK SC")});
    nameFont.setPointSizeF(21.75);
    nameFont.setBold(true);
    name->setFont(nameFont);
    name->move(px(2520), 0);
    name->adjustSize();

    auto* version = new QLabel(QStringLiteral("版本"), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    version->setGeometry(twips(1050, 780, 3885, 225));
    // Screen readers speak a dialog's loose labels when it opens only if
    // they hold several space-separated words, which Chinese text does not:
    // its description, which they do speak, says what the labels show.
    setAccessibleDescription(name->text() + QLatin1Char(' ') + version->text());

    cmdOK_ = new QPushButton(QStringLiteral("确定"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setGeometry(twips(5040, 2760, 1500, 345));
    auto* style = new PanelStyle;
    style->setParent(this);
    cmdOK_->setStyle(style);
    cmdOK_->setDefault(true);
    cmdOK_->setFocus();
    connect(cmdOK_, &QPushButton::clicked, this, &FrmAbout::cmdOK_Click);
}

// Enter and Esc press "确定", as its default and cancel button.
void FrmAbout::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: cmdOK_->click(); return;
    default: QDialog::keyPressEvent(event);
    }
}

void FrmAbout::cmdOK_Click() { close(); }

}  // namespace lht
