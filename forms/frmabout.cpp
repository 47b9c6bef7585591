#include "forms/frmabout.h"
#include <QKeyEvent>
namespace lht {
FrmAbout::FrmAbout(QWidget* parent) : QDialog(parent) {}
void FrmAbout::keyPressEvent(QKeyEvent* e) { QDialog::keyPressEvent(e); }
void FrmAbout::cmdOK_Click() { close(); }
}  // namespace lht
