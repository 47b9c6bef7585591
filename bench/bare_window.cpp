// The start-up floor the program is measured against: a Qt window of the
// main window's fixed size holding as many widgets as the main window
// (plain QWidgets, so nothing but Qt's own start-up is left), shown at once.
#include <QApplication>
#include <QWidget>

namespace {

// Form1's findChildren<QWidget*>() at start-up; startup.sh checks that the two agree.
constexpr int kWidgets = 403;

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(452, 284);
    for (int i = 0; i < kWidgets; ++i) {
        auto* w = new QWidget(&window);
        w->setGeometry((i % 20) * 22, (i / 20) * 13, 20, 11);
    }
    window.show();
    return QApplication::exec();
}
