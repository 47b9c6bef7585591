#include "forms/box_sink.h"

#include <QMessageBox>

namespace lht {

void BoxSink::show(const Message& message) {
    const QString title = QString::fromStdString(message.title.empty() ? kProgramTitle : message.title);
    const auto icon = message.icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::Information;
    QMessageBox box(icon, title, QString::fromStdString(message.text), QMessageBox::Ok, parent_);
    box.exec();
}

}  // namespace lht
