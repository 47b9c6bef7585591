#include "forms/box_sink.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

namespace lht {

bool installQtChineseTexts() {
    auto* texts = new QTranslator(QCoreApplication::instance());
    if (!texts->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete texts;
        return false;
    }
    return QCoreApplication::installTranslator(texts);
}

void BoxSink::show(const Message& message) {
    const QString title = QString::fromStdString(message.title.empty() ? kProgramTitle : message.title);
    const auto icon = message.icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::Information;
    QMessageBox box(icon, title, QString::fromStdString(message.text), QMessageBox::Ok, parent_);
    box.exec();
}

}  // namespace lht
