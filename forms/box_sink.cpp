#include "forms/box_sink.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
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
    const QString title = QString::fromStdString(message.title.empty() ? std::string(kProgramTitle) : message.title);
    const auto icon = message.icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::Information;
    QMessageBox box(icon, title, QString::fromStdString(message.text), QMessageBox::Ok, parent_);
    // The platform theme may name the button itself (GNOME's: "确定(&O)");
    // it reads "确定" whatever the theme, as the About window's does.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    // Screen readers (Orca 48) speak a box's loose label when it opens only
    // if it holds several space-separated words, which Chinese text does
    // not; the box's description, which they do speak, is its text.
    box.setAccessibleDescription(box.text());
    box.exec();
}

}  // namespace lht
